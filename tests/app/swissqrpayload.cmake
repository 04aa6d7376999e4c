# Included from tests/app/CMakeLists.txt.
pkg_check_modules(LUMO_QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
lumo_test(swissqrpayload_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/uSwissQRPayload_test.cpp
  LIBS lumo_app PkgConfig::LUMO_QRENCODE Qt6::Gui)
