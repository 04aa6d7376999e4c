#!/usr/bin/env bash
# Whole-process time of an automatic PDF run, as the suite starts the program:
# the demo's hand-over file, a fresh copy for every run, the PDF not opened.
# Prints each run, then the median wall time (also without the 400 ms the two
# run timers wait), the median CPU time and the peak resident memory.
# Usage: bench/zahlschein_run.sh [runs]   (after tools/build.sh; default 20 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
EXE="$PWD/build/app/zahlschein"
[ -x "$EXE" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

. bench/bench-drive.sh
bench_drive "$PWD/build/bench-run"

python3 - "$RUNS" "$EXE" demo/Zahlschein.ini "$HANDOVER" <<'PY'
import os, shutil, statistics, subprocess, sys, time

runs, exe, handover, target = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
walls, cpus, peak = [], [], 0
for i in range(runs):
    shutil.copyfile(handover, target)
    start = time.perf_counter()
    child = subprocess.Popen([exe], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if os.path.exists(target) or "AppStatus 0" not in err:
        sys.exit(f"run {i + 1} did not finish its bill:\n{err}")
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    print(f"run {i + 1}: {wall:.0f} ms, CPU {cpu:.0f} ms, {usage.ru_maxrss} KiB")
    walls.append(wall)
    cpus.append(cpu)
    peak = max(peak, usage.ru_maxrss)
wall = statistics.median(walls)
# The start and the close timer wait 200 ms each in every run.
print(f"median {wall:.0f} ms ({wall - 400:.0f} ms beyond the two run timers) over {runs} runs, "
      f"CPU {statistics.median(cpus):.0f} ms, peak memory {peak / 1024:.1f} MiB")
PY
