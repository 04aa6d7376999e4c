#!/usr/bin/env bash
# Whole-process time of an automatic PDF run, as the suite starts the program:
# the demo's hand-over file, a fresh copy for every run, the PDF not opened.
# Prints each run, then the median wall time (also without the 400 ms the two
# run timers wait), the median CPU time and the peak resident memory.
# bench/figures.sh puts the same runs beside the peer's and the floor's.
# Usage: bench/zahlschein_run.sh [runs]   (after tools/build.sh; default 20 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
EXE="$PWD/build/app/zahlschein"
[ -x "$EXE" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

. bench/bench-drive.sh
bench_drive "$PWD/build/bench-run"

PYTHONPATH="$PWD/bench" python3 - "$RUNS" "$EXE" demo/Zahlschein.ini "$HANDOVER" <<'PY'
import sys
from runs import TIMERS_MS, median, our_run

runs, exe, handover, target = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
done = []
for i in range(runs):
    run = our_run(exe, handover, target, f"run {i + 1}")
    print(f"run {i + 1}: {run.wall_ms:.0f} ms, CPU {run.cpu_ms:.0f} ms, {run.rss_kib} KiB")
    done.append(run)
wall = median([r.wall_ms for r in done])
print(f"median {wall:.0f} ms ({wall - TIMERS_MS:.0f} ms beyond the two run timers) over {runs} "
      f"runs, CPU {median([r.cpu_ms for r in done]):.0f} ms, "
      f"peak memory {max(r.rss_kib for r in done) / 1024:.1f} MiB")
PY
