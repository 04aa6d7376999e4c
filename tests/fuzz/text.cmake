# Text filters, loose dates and number texts.
lumo_fuzz(fuzz_filtertouft8 SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_filtertouft8.cpp LIBS lumo_text)
lumo_fuzz(fuzz_datumplausi SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_datumplausi.cpp LIBS lumo_text)
lumo_fuzz(fuzz_strtofloatdezimal SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_strtofloatdezimal.cpp
  LIBS lumo_text)
