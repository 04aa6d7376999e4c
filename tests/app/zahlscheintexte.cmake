# Included from tests/app/CMakeLists.txt: the bill's texts by language, against
# the template's objects.
lumo_test(zahlscheintexte_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/uZahlscheinTexte_test.cpp
  LIBS lumo_app)
target_compile_definitions(zahlscheintexte_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
