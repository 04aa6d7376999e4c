#!/usr/bin/env bash
# The main job on a demo drive: a sample hand-over file is put where the suite's
# calling program puts it, the program runs against it as the suite starts it
# (automatic PDF, not opened), and the path of the bill's PDF is printed.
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

# Every output, a PDF too, needs a chosen printer.
. tools/demo-printer.sh
start_demo_printer "$PWD/build/demo-cups"
trap stop_demo_printer EXIT

export LUMO_DRIVES="C=$DRIVE"
export LUMO_EXE='C:\RORIDUZ\ZAHLSCHEIN.EXE'
# No person in front of the screen: messages and the final status go to stderr
# (a message that waits for OK takes Enter).
export LUMO_MESSAGES=stderr
export XDG_RUNTIME_DIR="$PWD/build/demo-runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

set +e
timeout 120 build/app/zahlschein
rc=$?
set -e
echo "zahlschein ended with exit code $rc"

# The calling program learns the PDF from the data settings file.
PDF_SUITE=$(find "$DRIVE/RORIDUZ" -maxdepth 2 -iname data.ini -exec grep -h '^LastZahlscheinPdfName=' {} + |
  head -1 | cut -d= -f2- | tr -d '\r')
if [ -z "$PDF_SUITE" ]; then
  echo "No bill was made; the demo drive is $DRIVE" >&2
  exit 1
fi
PDF="$DRIVE/$(printf '%s' "${PDF_SUITE#C:\\}" | tr '\\' '/')"
[ -f "$PDF" ] || { echo "The PDF named in the data settings file is missing: $PDF" >&2; exit 1; }
echo "Bill PDF: $PDF"
