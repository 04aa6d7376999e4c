# Sourced by the benchmark scripts: a drive for whole runs of the program, as
# the suite starts it. bench_drive WORK makes WORK/C with the installed
# template, a runtime folder and the demo printer (stopped when the script
# exits), exports the program's environment, and sets DRIVE and HANDOVER (where
# the calling program puts the hand-over file).

. tools/demo-printer.sh

bench_drive() {
  local work="$1"
  DRIVE="$work/C"
  HANDOVER="$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"
  rm -rf "$work" && mkdir -p "$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO" "$work/runtime"
  chmod 700 "$work/runtime"
  cp app/ReportZahlschein.fr3 "$DRIVE/RORIDUZ/ReportZahlschein.fr3"
  trap stop_demo_printer EXIT
  start_demo_printer "$work/cups"
  export LUMO_DRIVES="C=$DRIVE" LUMO_EXE='C:\RORIDUZ\ZAHLSCHEIN.EXE' LUMO_MESSAGES=stderr
  export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
}
