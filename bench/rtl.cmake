lumo_bench(bRtl SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bRtl.cpp LIBS lumo_rtl)
