#!/usr/bin/env bash
# The figures of a run of ours beside the peer's and the floor's, in one run,
# as Markdown tables. The peer is the npm packages swissqrbill and pdfkit
# (installed here into build/peer), making the same bill through their
# documented interface (bench/peer/peer_bill.cjs). The floor is
# build/bench/zahlschein_floor: the same shared libraries, nothing done.
# Every figure is a median over runs in which ours and the peer's take turns.
#
#   bench/figures.sh [runs] [--rounds R] [--load N] [--all]   (after tools/build.sh)
#     runs        whole runs of each program (default 20)
#     --rounds R  rounds of the warm-bill loops (default 5)
#     --load N    with N CPU burners beside it (stress-ng if installed, else
#                 busy loops of its own), stopped when the script ends
#     --all       then the scaling benchmarks (bench/*_scale.sh) under the same load
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=20 ROUNDS=5 LOAD=0 ALL=0
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) ROUNDS="$2"; shift 2 ;;
    --load) LOAD="$2"; shift 2 ;;
    --all) ALL=1; shift ;;
    [0-9]*) RUNS="$1"; shift ;;
    *) sed -n 's/^#   //p;s/^#     /  /p' "$0" >&2; exit 2 ;;
  esac
done
# The versions the published figures were taken with.
PEER_PACKAGES="swissqrbill@4.4.1 pdfkit@0.21.0"

EXE="$PWD/build/app/zahlschein"
BENCH="$PWD/build/bench/bDMReport"
FLOOR="$PWD/build/bench/zahlschein_floor"
[ -x "$EXE" ] && [ -x "$BENCH" ] && [ -x "$FLOOR" ] || { echo "build first: tools/build.sh" >&2; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "needs node and npm" >&2; exit 1; }

# The floor is only a floor while it loads what the program loads.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort; }
if ! command -v readelf >/dev/null; then
  echo "warning: no readelf; the floor's libraries are not compared with the program's" >&2
elif ! diff <(needed "$EXE") <(needed "$FLOOR") >&2; then
  echo "warning: the floor needs other libraries than the program (< program, > floor);" \
       "build again" >&2
fi

PEER="$PWD/build/peer"
peer_installed() {
  local package
  for package in $PEER_PACKAGES; do
    [ "$(node -p "require('$PEER/node_modules/${package%@*}/package.json').version" 2>/dev/null)" \
      = "${package##*@}" ] || return 1
  done
}
if ! peer_installed; then
  mkdir -p "$PEER"
  # Without peers: swissqrbill names TypeScript as one, which no bill needs.
  npm install --prefix "$PEER" --no-audit --no-fund --legacy-peer-deps --loglevel=error \
    $PEER_PACKAGES >&2
fi
cp bench/peer/peer_bill.cjs bench/peer/bill.json "$PEER/"

WORK="$PWD/build/bench-figures"
. bench/bench-drive.sh
bench_drive "$WORK"

BURNERS=()
stop_load() {
  local pid
  for pid in "${BURNERS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BURNERS[@]}"; do wait "$pid" 2>/dev/null || true; done
  BURNERS=()
}
trap 'stop_load; stop_demo_printer' EXIT
trap 'exit 130' INT TERM
LOADED="quiet"
if [ "$LOAD" -gt 0 ]; then
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$LOAD" --quiet &
    BURNERS+=($!)
    LOADED="$LOAD stress-ng CPU workers beside it"
  else
    for _ in $(seq "$LOAD"); do
      python3 -c 'while True: pass' &
      BURNERS+=($!)
    done
    LOADED="$LOAD busy loops beside it"
  fi
  sleep 2
fi

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$PWD/bench" python3 bench/figures.py \
  --runs "$RUNS" --rounds "$ROUNDS" --exe "$EXE" --bench "$BENCH" --floor "$FLOOR" \
  --peer "$PEER" --work "$WORK" --handover demo/Zahlschein.ini --target "$HANDOVER" \
  --pdf-dir "$DRIVE/RORIDUZ/_PDF1001/Einzahlungsscheine" \
  --load "$LOADED"

# Each scaling benchmark runs even when one before it failed; the script fails after all.
FAILED=()
if [ "$ALL" = 1 ]; then
  for scale in bench/*_scale.sh; do
    [ -x "$scale" ] || continue
    echo
    echo "## $scale"
    "$scale" || FAILED+=("$scale")
  done
fi
[ ${#FAILED[@]} = 0 ] || { echo "failed: ${FAILED[*]}" >&2; exit 1; }
