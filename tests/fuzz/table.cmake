# The in-memory table: its ".CDS" loader and its filter parser.
lumo_fuzz(fuzz_cds_loader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_cds_loader.cpp LIBS lumo_table)
lumo_fuzz(fuzz_table_filter SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_table_filter.cpp LIBS lumo_table)
