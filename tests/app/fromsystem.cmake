# Included from tests/app/CMakeLists.txt.
lumo_test(fromsystem_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/uFromSystem_test.cpp
  LIBS lumo_env)
