lumo_bench(bZip SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bZip.cpp LIBS lumo_data)
