# Included from tests/app/CMakeLists.txt. The catalogue's source is compiled in
# here until lumo_app lists it; the private print scheduler comes from the
# report tests.
lumo_test(reportall_test
  SOURCES ${CMAKE_SOURCE_DIR}/app/uReportAll_lm.cpp ${CMAKE_CURRENT_LIST_DIR}/uReportAll_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/platform/report/uPrivateCups.cpp
  LIBS lumo_report lumo_widgets lumo_env)
