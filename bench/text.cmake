lumo_bench(bText SOURCES ${CMAKE_CURRENT_LIST_DIR}/bText.cpp LIBS lumo_text lumo_app)
