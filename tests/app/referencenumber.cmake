# Included from tests/app/CMakeLists.txt.
lumo_test(referencenumber_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/uReferenceNumber_test.cpp
  LIBS lumo_app)
