# Included from tests/app/CMakeLists.txt: printing through an office print
# server, two private print schedulers on the loopback address.
lumo_test(printserver_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uPrintServer_test.cpp
  LIBS lumo_app lumo_private_cups
  PRIVILEGED *)
target_compile_definitions(printserver_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3"
  ZAHLSCHEIN_EXE="$<TARGET_FILE:zahlschein>")
add_dependencies(printserver_test zahlschein)
