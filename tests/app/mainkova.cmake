# Included from tests/app/CMakeLists.txt: the main window in the test process,
# and whole runs of the real program; both print on the private print scheduler.
lumo_test(mainkova_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uMainKovaZahlschein_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/platform/report/uPrivateCups.cpp
  LIBS lumo_app)
target_compile_definitions(mainkova_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")

lumo_test(zahlscheinlauf_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uZahlscheinLauf_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/platform/report/uPrivateCups.cpp
  LIBS lumo_app)
target_compile_definitions(zahlscheinlauf_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3"
  ZAHLSCHEIN_EXE="$<TARGET_FILE:zahlschein>")
add_dependencies(zahlscheinlauf_test zahlschein)
