# The floor program, linked to the shared libraries the program itself needs:
# after zahlschein is linked, floor_libs.cmake reads its NEEDED entries into a
# response file, and the floor links exactly those, each kept even though the
# floor calls nothing in it. A library the program gains or drops (one moved
# to dlopen, say) thus moves the floor with it; bench/figures.sh compares both
# NEEDED lists and warns when they differ.
set(LUMO_FLOOR_LIBS ${CMAKE_CURRENT_BINARY_DIR}/floor_libs.rsp)
set(LUMO_FLOOR_STAMP ${CMAKE_CURRENT_BINARY_DIR}/floor_libs.stamp)
add_custom_command(OUTPUT ${LUMO_FLOOR_STAMP} BYPRODUCTS ${LUMO_FLOOR_LIBS}
  COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DPROGRAM=$<TARGET_FILE:zahlschein>
          -DOUT=${LUMO_FLOOR_LIBS} -P ${CMAKE_CURRENT_SOURCE_DIR}/floor_libs.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${LUMO_FLOOR_STAMP}
  DEPENDS zahlschein $<TARGET_FILE:zahlschein> ${CMAKE_CURRENT_SOURCE_DIR}/floor_libs.cmake
  COMMENT "Reading the libraries zahlschein needs for the floor program")
add_custom_target(zahlschein_floor_libs DEPENDS ${LUMO_FLOOR_STAMP})

add_executable(zahlschein_floor ${CMAKE_CURRENT_SOURCE_DIR}/floor.cpp)
target_link_libraries(zahlschein_floor PRIVATE Qt6::Widgets)
target_link_options(zahlschein_floor PRIVATE @${LUMO_FLOOR_LIBS})
set_target_properties(zahlschein_floor PROPERTIES LINK_DEPENDS ${LUMO_FLOOR_LIBS})
add_dependencies(zahlschein_floor zahlschein_floor_libs)
