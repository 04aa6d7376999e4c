lumo_fuzz(fuzz_profile_reader SOURCES fuzz_profile_reader.cpp LIBS lumo_profile_text Qt6::Core)
