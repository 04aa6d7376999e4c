# Included from tests/app/CMakeLists.txt: whole runs of the real program,
# printing on the private print scheduler.
lumo_test(zahlscheinlauf_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uZahlscheinLauf_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/platform/report/uPrivateCups.cpp
  LIBS lumo_app)
target_compile_definitions(zahlscheinlauf_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3"
  ZAHLSCHEIN_EXE="$<TARGET_FILE:zahlschein>")
add_dependencies(zahlscheinlauf_test zahlschein)
