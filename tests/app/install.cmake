# Included from tests/app/CMakeLists.txt: the program as a user gets it, from
# `cmake --install` and from the Debian package that cpack builds.
lumo_test(install_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uInstall_test.cpp
  LIBS lumo_app lumo_private_cups
  PRIVILEGED *)
target_compile_definitions(install_test PRIVATE
  ZAHLSCHEIN_EXE="$<TARGET_FILE:zahlschein>"
  LUMO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  LUMO_CMAKE="${CMAKE_COMMAND}"
  LUMO_CPACK="${CMAKE_CPACK_COMMAND}"
  LUMO_VERSION="${PROJECT_VERSION}"
  LUMO_BILL_TEMPLATE="${CMAKE_SOURCE_DIR}/app/ReportZahlschein.fr3")
add_dependencies(install_test zahlschein)
