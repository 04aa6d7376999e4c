# The report template reader, with preparing and rendering what it accepts.
lumo_fuzz(fuzz_report_template SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_report_template.cpp
  LIBS lumo_report)
