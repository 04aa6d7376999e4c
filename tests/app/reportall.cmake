# Included from tests/app/CMakeLists.txt; the private print scheduler comes from
# the report tests.
lumo_test(reportall_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uReportAll_test.cpp
  LIBS lumo_app lumo_private_cups
  PRIVILEGED ReportAllPrinters.*)
