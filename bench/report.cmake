lumo_bench(bReport SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bReport.cpp LIBS lumo_report)
target_compile_definitions(bReport PRIVATE LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
