# The bill run: the hand-over file through to the QR content.
lumo_fuzz(fuzz_handover_payload SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_handover_payload.cpp
  LIBS lumo_app)
