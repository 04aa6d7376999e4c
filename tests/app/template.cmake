# Included from tests/app/CMakeLists.txt: the bill template is generated, never
# edited by hand; the generator must still make it byte for byte.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME BillTemplate.GeneratorMakesTheInstalledTemplate
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/app/tools/make_zahlschein_template.py
          --check ${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3)
