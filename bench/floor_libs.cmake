# cmake -DREADELF=... -DPROGRAM=<executable> -DOUT=<file> -P floor_libs.cmake
# Writes the linker options that make a program need the same shared libraries
# as PROGRAM: each NEEDED entry by its file name, none dropped as unused.
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
if(NOT entries)
  message(FATAL_ERROR "${PROGRAM} names no shared library")
endif()
set(options "-Wl,--push-state,--no-as-needed")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" soname "${entry}")
  string(APPEND options " -l:${soname}")
endforeach()
string(APPEND options " -Wl,--pop-state\n")
file(WRITE ${OUT}.tmp "${options}")
# Unchanged libraries leave the file alone, so the floor is not linked again.
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
