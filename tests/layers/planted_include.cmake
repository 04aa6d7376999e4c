# Configures a copy of the libraries in which text/ includes a ui/ header, once
# from a unit and once from a header: the configure must fail and name both.
# cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P planted_include.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src")
foreach(item CMakeLists.txt README.md cmake platform env text config ui data registry app)
  file(COPY "${SOURCE}/${item}" DESTINATION "${WORK}/src")
endforeach()
file(APPEND "${WORK}/src/text/uZahl.cpp" "#include \"ui/uLumolook.h\"\n")
file(APPEND "${WORK}/src/text/uDatum.h" "  #  include \"ui/uToene.h\"  // planted\n")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/build"
          -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCH=OFF
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the configure took text/ including ui/:\n${out}")
endif()
foreach(expected IN ITEMS
        "text/uZahl.cpp (lumo_text, layer 30) includes ui/uLumolook.h (lumo_ui, layer 40)"
        "text/uDatum.h (lumo_text, layer 30) includes ui/uToene.h (lumo_ui, layer 40)")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the configure failed without naming \"${expected}\":\n${err}")
  endif()
endforeach()
