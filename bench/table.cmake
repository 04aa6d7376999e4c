lumo_bench(bTable SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bTable.cpp LIBS lumo_table)
