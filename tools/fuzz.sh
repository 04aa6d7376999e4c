#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds.
#   tools/fuzz.sh [seconds]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMO_BUILD_FUZZ=ON -DLUMO_BUILD_BENCH=OFF >/dev/null
targets=$(cd tests/fuzz && ls *.cpp 2>/dev/null | sed 's/\.cpp$//')
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
cmake --build build-fuzz -j"$(nproc)" --target $targets
# Findings are ours only: the same suppressions as the sanitizer build of the tests.
source tools/sanitizer-env.sh
status=0
for t in $targets; do
  corpus="build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  [ -d "tests/fuzz/seeds/$t" ] && cp -n tests/fuzz/seeds/$t/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $t for ${SECONDS_EACH}s"
  # A crash leaves its input in build-fuzz/findings/; keep it as a regression input
  # in tests/fuzz/seeds/<target>/ once it is mended.
  mkdir -p build-fuzz/findings
  if ! QT_QPA_PLATFORM=offscreen "build-fuzz/tests/fuzz/$t" -max_total_time="$SECONDS_EACH" \
    -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 \
    -artifact_prefix="build-fuzz/findings/$t-" "$corpus" >"build-fuzz/$t.log" 2>&1; then
    tail -n 40 "build-fuzz/$t.log"
    status=1
  else
    tail -n 2 "build-fuzz/$t.log"
  fi
done
exit $status
