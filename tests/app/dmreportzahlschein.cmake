# Included from tests/app/CMakeLists.txt.
lumo_test(dmreportzahlschein_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/uDMReportZahlschein_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZahlscheinDatei_test.cpp LIBS lumo_app)
target_compile_definitions(dmreportzahlschein_test PRIVATE
  ZAHLSCHEIN_EXE="$<TARGET_FILE:zahlschein>")
add_dependencies(dmreportzahlschein_test zahlschein)
