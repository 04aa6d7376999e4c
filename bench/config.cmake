lumo_bench(bConfig SOURCES ${CMAKE_CURRENT_LIST_DIR}/bConfig.cpp LIBS lumo_config lumo_env)
