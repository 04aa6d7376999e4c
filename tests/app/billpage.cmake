# Included from tests/app/CMakeLists.txt: golden tests of the rendered bill page
# (poppler's text boxes and pixels, fonts, the decoded QR code).
lumo_test(billpage_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uBillPage_test.cpp
  LIBS lumo_app)
target_compile_definitions(billpage_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")

# The same bill on a machine whose fonts have neither Arial nor a metric twin:
# a private font configuration that only knows the DejaVu faces (set-up installs
# fonts-dejavu-core for it). It names no cache directory, so fontconfig writes
# nothing.
set(LUMO_NO_ARIAL_FONTS ${CMAKE_CURRENT_BINARY_DIR}/fonts-without-arial.conf)
file(WRITE ${LUMO_NO_ARIAL_FONTS} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
</fontconfig>
")
add_executable(billfont_test ${CMAKE_CURRENT_LIST_DIR}/uBillFont_test.cpp)
target_link_libraries(billfont_test PRIVATE lumo_test_main lumo_app)
target_compile_definitions(billfont_test PRIVATE
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
gtest_discover_tests(billfont_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "FONTCONFIG_FILE=${LUMO_NO_ARIAL_FONTS}"
             ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
  TIMEOUT 120)
