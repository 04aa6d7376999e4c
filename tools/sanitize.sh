#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them. Any report fails the run; leaks that fontconfig and
# the other system libraries keep on purpose are listed in tools/lsan.supp.
#   tools/sanitize.sh [ctest arguments...]     (e.g. -R report)
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMO_BUILD_BENCH=OFF -DLUMO_HARDENING=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -g $FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" >/dev/null
cmake --build build-asan -j"$JOBS"
# intercept_strndup=0: libxkbcommon-x11 hands strndup a buffer shorter than the
# length it names (it stops at the NUL); the interceptor would read past it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_strndup=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
source tools/sanitizer-env.sh
cd build-asan
# Sanitized programs run a few times slower; the time-out grows with them.
ctest --output-on-failure -j"$JOBS" --timeout 900 "$@"
