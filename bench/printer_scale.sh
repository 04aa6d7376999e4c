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
COUNTS=(1 50 300)
[ -x build/app/zahlschein ] || { echo "build first: tools/build.sh" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "printer_scale.sh starts its own cupsd and needs root" >&2; exit 1; }

. tools/demo-printer.sh
WORK="$PWD/build/bench-printers"
# A scheduler of our own even when the machine has printers: until it runs,
# the client asks a socket nobody listens on.
export CUPS_SERVER="$WORK/none.sock"
mkdir -p "$WORK"
trap stop_demo_printer EXIT
start_demo_printer "$WORK/cups"
[ -n "$DEMO_CUPSD_PID" ] || { echo "no private scheduler" >&2; exit 1; }

queues=1
for count in "${COUNTS[@]}"; do
  while [ "$queues" -lt "$count" ]; do
    queues=$((queues + 1))
    # lpadmin warns on every driver description; only a failure is shown.
    lpadmin -p "Warteschlange-$queues" -E -v "file://$WORK/cups/out/q$queues.pdf" \
      -P demo/Demo-Drucker.ppd 2>"$WORK/lpadmin.err" || { cat "$WORK/lpadmin.err" >&2; exit 1; }
  done
  [ "$(lpstat -e | wc -l)" = "$count" ] || { echo "the scheduler has not $count queues" >&2; exit 1; }
  # The whole-run benchmark finds our queues and uses them as they are.
  echo "== $count queues" >&2
  bench/zahlschein_run.sh "$RUNS" | tee "$WORK/runs-$count.txt" | tail -1 >&2
done

python3 - "$WORK" "${COUNTS[@]}" <<'PY'
import re, statistics, sys

work, counts = sys.argv[1], [int(c) for c in sys.argv[2:]]
rows = []
for count in counts:
    runs = re.findall(r"^run \d+: (\d+) ms, CPU (\d+) ms", open(f"{work}/runs-{count}.txt").read(), re.M)
    if not runs:
        sys.exit(f"no runs for {count} queues")
    rows.append((count, statistics.median(int(w) for w, _ in runs),
                 statistics.median(int(c) for _, c in runs)))
base_wall, base_cpu = rows[0][1], rows[0][2]
print(f"{'queues':>6} {'wall ms':>8} {'CPU ms':>7} {'+wall':>6} {'+CPU':>6}")
for count, wall, cpu in rows:
    print(f"{count:>6} {wall:>8.0f} {cpu:>7.0f} {wall - base_wall:>+6.0f} {cpu - base_cpu:>+6.0f}")
PY
