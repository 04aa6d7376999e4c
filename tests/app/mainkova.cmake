# Included from tests/app/CMakeLists.txt: the main window in the test process,
# and whole runs of the real program; both print on the private print scheduler.
lumo_test(mainkova_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uMainKovaZahlschein_test.cpp
  LIBS lumo_app lumo_private_cups)
target_compile_definitions(mainkova_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")

lumo_test(zahlscheinlauf_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uZahlscheinLauf_test.cpp
  LIBS lumo_app lumo_private_cups)
target_compile_definitions(zahlscheinlauf_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3"
  ZAHLSCHEIN_EXE="$<TARGET_FILE:zahlschein>"
  OPEN_COUNT_SHIM="$<TARGET_FILE:lumo_open_count_shim>"
  FSYNC_SHIM="$<TARGET_FILE:lumo_fsync_shim>")
add_dependencies(zahlscheinlauf_test zahlschein lumo_open_count_shim lumo_fsync_shim)

# The main window on a real X server with a window manager, on a 1920 x 1080
# and on a 1024 x 768 screen.
add_executable(mainkova_x11_test
  ${CMAKE_CURRENT_LIST_DIR}/uMainKovaZahlscheinX11_test.cpp)
target_link_libraries(mainkova_x11_test PRIVATE lumo_test_main lumo_app lumo_private_cups)
target_compile_definitions(mainkova_x11_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
foreach(screen 1920x1080 1024x768)
  set(name mainkova_x11_test)
  if(NOT screen STREQUAL "1920x1080")
    set(name mainkova_x11_test_${screen})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/widgets/run_x11.sh $<TARGET_FILE:mainkova_x11_test>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77
    RESOURCE_LOCK x_server
    ENVIRONMENT "LUMO_X11_SCREEN=${screen}x24")
endforeach()
