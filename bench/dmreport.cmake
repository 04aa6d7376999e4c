lumo_bench(bDMReport SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bDMReport.cpp LIBS lumo_app)
target_compile_definitions(bDMReport PRIVATE LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
