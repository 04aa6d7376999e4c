#!/usr/bin/env bash
# How a whole automatic PDF run grows with what an office accumulates: PDF
# folders of 1 / 10,000 / 100,000 earlier bills and hand-over files of
# 1 KB / 1 MB / 8 MB. Every run writes a bill under a new invoice number (a PDF
# name that does not exist yet, as every day in the office), which is removed
# again so that the folder keeps its size. Prints the median wall and CPU time
# of each case and its growth against the smallest one.
# Usage: bench/history_scale.sh [runs]   (after tools/build.sh; default 11 runs per case)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-11}"
EXE="$PWD/build/app/zahlschein"
[ -x "$EXE" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

. bench/bench-drive.sh
bench_drive "$PWD/build/bench-history"

PYTHONPATH="$PWD/bench" python3 - "$RUNS" "$EXE" demo/Zahlschein.ini "$HANDOVER" "$DRIVE" <<'PY'
import os, sys, time
from runs import median, our_run

runs, exe, demo, target, drive = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
pdf_dir = os.path.join(drive, "RORIDUZ", "_PDF1001", "Einzahlungsscheine")
source = os.path.join(os.path.dirname(drive), "Zahlschein.ini")
os.makedirs(pdf_dir, exist_ok=True)
with open(demo, "rb") as f:
    bill = [l for l in f.read().split(b"\n") if l.strip() and not l.startswith(b"DruckNr=")]

def fill_pdfs(count):
    """Earlier bills in the PDF folder, named as the program names them."""
    have = len(os.listdir(pdf_dir))
    for i in range(have, count):
        name = f"Zahlschein_vom_2025-{1 + i % 12:02d}-{1 + i % 28:02d}_Zur_DruckNr_{100000 + i}_DATA1001.pdf"
        open(os.path.join(pdf_dir, name), "wb").close()

def handover(size, number):
    """The demo bill, then notes of the calling program and blank lines up to size."""
    head = b"\r\n".join(bill + [b"DruckNr=%d" % number]) + b"\r\n"
    lines, i = [], 0
    filler = len(head)
    while filler < size:
        line = b"Notiz%07d=Rueckfrage Kunde, Zahlung per Dauerauftrag erwartet\r\n\r\n" % i
        lines.append(line)
        filler += len(line)
        i += 1
    return head + b"".join(lines)[: max(0, size - len(head))]

# label, PDFs in the folder, hand-over bytes, the most the case may add (ms wall)
cases = [("PDFs 1, hand-over 1 KB", 1, 1024, None),
         ("PDFs 10,000, hand-over 1 KB", 10_000, 1024, None),
         ("PDFs 100,000, hand-over 1 KB", 100_000, 1024, 5),
         ("PDFs 1, hand-over 1 MB", 1, 1 << 20, None),
         ("PDFs 1, hand-over 8 MB", 1, 8 << 20, 150)]
number = 90000000
results = []
for label, pdfs, size, goal in cases:
    # Fewer files than asked: start from an empty folder.
    if len(os.listdir(pdf_dir)) > pdfs:
        for name in os.listdir(pdf_dir):
            os.unlink(os.path.join(pdf_dir, name))
    fill_pdfs(pdfs)
    done = []
    for i in range(runs + 1):
        number += 1
        with open(source, "wb") as f:
            f.write(handover(size, number))
        run = our_run(exe, source, target, f"{label}, run {i + 1}")
        made = [n for n in os.listdir(pdf_dir) if f"_DruckNr_{number}_" in n]
        if len(made) != 1:
            sys.exit(f"{label}, run {i + 1} left no PDF:\n{run.err}")
        os.unlink(os.path.join(pdf_dir, made[0]))
        # In an office the folder has been quiet for a while when the next bill
        # comes; one changed a moment ago is read again at each look.
        time.sleep(0.2)
        if i > 0:  # the first run of a case warms the page cache
            done.append(run)
    results.append((label, median([r.wall_ms for r in done]), median([r.cpu_ms for r in done]),
                    goal))
    print(f"{label}: median {results[-1][1]:.0f} ms wall, {results[-1][2]:.0f} ms CPU",
          flush=True)

base_wall, base_cpu = results[0][1], results[0][2]
print(f"\ngrowth against the smallest case, median of {runs} runs each:")
for label, wall, cpu, goal in results:
    aim = f"  goal: at most {goal:+d} ms wall" if goal else ""
    print(f"  {label:30s} wall {wall:6.0f} ms ({wall - base_wall:+5.0f})"
          f"  CPU {cpu:6.0f} ms ({cpu - base_cpu:+5.0f}){aim}")
PY
