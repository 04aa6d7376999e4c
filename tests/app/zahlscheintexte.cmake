# Included from tests/app/CMakeLists.txt: the bill's language.
lumo_test(zahlscheintexte_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/uZahlscheinTexte_test.cpp
  LIBS lumo_app)
