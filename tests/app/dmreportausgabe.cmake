# Included from tests/app/CMakeLists.txt: the bill report's output side; the
# private print scheduler and the pdf/png helpers come from the report tests.
lumo_test(dmreportausgabe_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uDMReportAusgabe_test.cpp
  LIBS lumo_app lumo_private_cups
  PRIVILEGED DMReportDruckTest.*)
target_compile_definitions(dmreportausgabe_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
