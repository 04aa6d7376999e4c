lumo_bench(bench_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/bText.cpp LIBS lumo_text lumo_app)
