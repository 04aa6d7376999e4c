#!/usr/bin/env bash
# The main job on a demo drive: a sample hand-over file is put where the suite's
# calling program puts it, and the program runs against it as the suite starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh >/dev/null

DRIVE="$PWD/build/demo-drive/C"
rm -rf "$DRIVE"
mkdir -p "$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO"
cp demo/Zahlschein.ini "$DRIVE/RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"
# The report template lives in the program directory.
cp app/ReportZahlschein.fr3 "$DRIVE/RORIDUZ/ReportZahlschein.fr3"

export LUMO_DRIVES="C=$DRIVE"
export LUMO_EXE='C:\RORIDUZ\ZAHLSCHEIN.EXE'
# No person in front of the screen: messages and the final status go to stderr.
export LUMO_MESSAGES=stderr
export XDG_RUNTIME_DIR="$PWD/build/demo-runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

set +e
build/app/zahlschein
rc=$?
set -e
echo "zahlschein ended with exit code $rc"
echo "Demo drive C: is $DRIVE; what the run left there:"
(cd "$DRIVE" && find . -type f | sort)
exit $rc
