#!/usr/bin/env bash
# Whole-process time of an automatic PDF run, as the suite starts the program:
# the demo's hand-over file, a fresh copy for every run, the PDF not opened.
# Prints each run, then the median wall time and the peak resident memory.
# Usage: bench/zahlschein_run.sh [runs]   (after tools/build.sh; default 20 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
EXE="$PWD/build/app/zahlschein"
[ -x "$EXE" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

WORK="$PWD/build/bench-run"
DRIVE="$WORK/C"
rm -rf "$DRIVE" && mkdir -p "$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO" "$WORK/runtime"
chmod 700 "$WORK/runtime"
cp app/ReportZahlschein.fr3 "$DRIVE/RORIDUZ/ReportZahlschein.fr3"

. tools/demo-printer.sh
start_demo_printer "$WORK/cups"
trap stop_demo_printer EXIT

export LUMO_DRIVES="C=$DRIVE" LUMO_EXE='C:\RORIDUZ\ZAHLSCHEIN.EXE' LUMO_MESSAGES=stderr
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen

: >"$WORK/times"
for i in $(seq "$RUNS"); do
  cp demo/Zahlschein.ini "$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"
  /usr/bin/time -f "%e %M" -o "$WORK/one" "$EXE" </dev/null 2>"$WORK/stderr" || true
  if [ -e "$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini" ] ||
    ! grep -q "AppStatus 0" "$WORK/stderr"; then
    echo "run $i did not finish its bill:" >&2
    cat "$WORK/stderr" >&2
    exit 1
  fi
  read -r secs kib <"$WORK/one"
  echo "run $i: ${secs} s, ${kib} KiB"
  echo "$secs $kib" >>"$WORK/times"
done
sort -n "$WORK/times" | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
  END { med = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
        printf "median %.2f s over %d runs, peak memory %.1f MiB\n", med, NR, m / 1024 }'
