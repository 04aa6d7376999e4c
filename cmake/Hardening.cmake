# Debian's default hardening (what `dpkg-buildflags` gives a package): fortified
# C library calls, the strong stack protector, format-string checks, read-only
# relocations and a position-independent executable; and BIND_NOW, which makes
# the relocations read-only in full. Binding every symbol at start-up cost no
# measurable time: bench/zahlschein_run.sh 9, alternating, gave a median CPU
# time of 99 and 101 ms with it against 110 and 96 ms without, wall time within
# the same noise.
# The sanitizer and fuzzing builds turn it off: they bring their own checks.
option(LUMO_HARDENING "Build with Debian's default hardening flags" ON)
if(LUMO_HARDENING AND NOT LUMO_BUILD_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # The fortified calls need the optimiser.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
