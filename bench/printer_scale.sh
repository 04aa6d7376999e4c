#!/usr/bin/env bash
# How a whole automatic PDF run grows with the print queues an office has: a
# print scheduler of our own with 1, 50 and 300 queues (each with a driver
# description and trays, the first the default), the program run against it
# as bench/zahlschein_run.sh runs it. Prints the median wall and CPU time per
# queue count and the growth against one queue.
# Usage: bench/printer_scale.sh [runs per count]   (root: cupsd runs as root;
# after tools/build.sh; default 15 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-15}"
EXE="$PWD/build/app/zahlschein"
[ -x "$EXE" ] || { echo "build first: tools/build.sh" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "printer_scale.sh starts its own cupsd and needs root" >&2; exit 1; }

WORK="$PWD/build/bench-printers"
# A scheduler of our own even when the machine has printers: until it runs,
# the client asks a socket nobody listens on.
export CUPS_SERVER="$WORK/none.sock"
. bench/bench-drive.sh
bench_drive "$WORK"
[ -n "$DEMO_CUPSD_PID" ] || { echo "no private print scheduler" >&2; exit 1; }

PYTHONPATH="$PWD/bench" python3 - "$RUNS" "$EXE" demo/Zahlschein.ini "$HANDOVER" "$WORK" <<'PY'
import sys
from runs import checked, median, our_run

runs, exe, handover, target, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
queues, rows = 1, []
for count in (1, 50, 300):
    while queues < count:
        queues += 1
        checked(["lpadmin", "-p", f"Warteschlange-{queues}", "-E", "-v",
                 f"file://{work}/cups/out/q{queues}.pdf", "-P", "demo/Demo-Drucker.ppd"], "lpadmin")
    listed = checked(["lpstat", "-e"], "lpstat").out.split()
    if len(listed) != count:
        sys.exit(f"the scheduler has {len(listed)} queues, not {count}")
    done = [our_run(exe, handover, target, f"{count} queues, run {i + 1}") for i in range(runs)]
    rows.append((count, median([r.wall_ms for r in done]), median([r.cpu_ms for r in done])))
base_wall, base_cpu = rows[0][1], rows[0][2]
print(f"median of {runs} runs each")
print(f"{'queues':>6} {'wall ms':>8} {'CPU ms':>7} {'+wall':>6} {'+CPU':>6}")
for count, wall, cpu in rows:
    print(f"{count:>6} {wall:>8.0f} {cpu:>7.0f} {wall - base_wall:>+6.0f} {cpu - base_cpu:>+6.0f}")
PY
