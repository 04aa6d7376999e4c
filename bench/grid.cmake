lumo_bench(bGrid SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bGrid.cpp LIBS lumo_ui lumo_env)
