# Pictures and archives: the BMP loader and the ZIP reader.
lumo_fuzz(fuzz_bmp_loader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp_loader.cpp LIBS lumo_data)
lumo_fuzz(fuzz_zip_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_zip_reader.cpp LIBS lumo_data)
