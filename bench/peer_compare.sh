#!/usr/bin/env bash
# Our bill against the peer's, on the same machine in the same run: the npm
# packages swissqrbill and pdfkit (installed here into build/peer) make the same
# bill through their documented interface. Prints the medians, the peak memory
# and our figure as a share of the peer's, as a Markdown table.
#   bench/peer_compare.sh [runs]     (after tools/build.sh; default 20 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
EXE="$PWD/build/app/zahlschein"
BENCH="$PWD/build/bench/bDMReport"
[ -x "$EXE" ] && [ -x "$BENCH" ] || { echo "build first: tools/build.sh" >&2; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "needs node and npm" >&2; exit 1; }

PEER="$PWD/build/peer"
if [ ! -d "$PEER/node_modules/swissqrbill" ] || [ ! -d "$PEER/node_modules/pdfkit" ]; then
  mkdir -p "$PEER"
  npm install --prefix "$PEER" --no-audit --no-fund --loglevel=error swissqrbill@4 pdfkit >&2
fi
cp bench/peer/peer_bill.cjs bench/peer/bill.json "$PEER/"

WORK="$PWD/build/bench-peer"
. bench/bench-drive.sh
bench_drive "$WORK"

# One bill in a warm process: ours from the Google Benchmark, the peer's from
# its own loop; both CPU time per bill.
"$BENCH" --benchmark_filter=BM_PrepareAndDoReportPdf --benchmark_min_time=2 \
  --benchmark_repetitions=3 --benchmark_format=json >"$WORK/ours.json" 2>/dev/null
# Our first bill in a fresh process, warmed as the program warms it.
"$BENCH" --benchmark_filter='FirstBill.*/1/' --benchmark_format=json >"$WORK/first.json" 2>/dev/null
node "$PEER/peer_bill.cjs" loop 200 >"$WORK/peer.json"
node "$PEER/peer_bill.cjs" loop 200 embed >"$WORK/peer_embed.json"

python3 - "$RUNS" "$EXE" "$PEER" "$WORK" "demo/Zahlschein.ini" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time

runs, exe, peer, work, handover = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
target = os.path.join(work, "C/RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini")
pdf_dir = os.path.join(work, "C/RORIDUZ/_PDF1001/Einzahlungsscheine")

def timed(argv):
    """Wall seconds and peak resident KiB of one child process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    return wall, usage.ru_maxrss, os.waitstatus_to_exitcode(status), err, \
        usage.ru_utime + usage.ru_stime

ours, theirs = [], []
for i in range(runs):
    # Ours: a fresh hand-over file each time; the run deletes it when done.
    shutil.copyfile(handover, target)
    wall, rss, code, err, cpu = timed([exe])
    if code != 0 or os.path.exists(target) or "AppStatus 0" not in err:
        sys.exit(f"our run {i + 1} did not finish its bill:\n{err}")
    ours.append((wall, rss, cpu))
    wall, rss, code, err, cpu = timed(["node", os.path.join(peer, "peer_bill.cjs"), "file",
                                       os.path.join(work, "peer.pdf")])
    if code != 0:
        sys.exit(f"peer run {i + 1} failed:\n{err}")
    theirs.append((wall, rss, cpu))

def load(name):
    with open(os.path.join(work, name)) as f:
        return json.load(f)

bench = [b for b in load("ours.json")["benchmarks"] if b.get("aggregate_name") == "median"][0]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[bench["time_unit"]]
our_cpu = bench["cpu_time"] * scale
our_bytes = bench["bytes"]
peer, peer_embed = load("peer.json"), load("peer_embed.json")
first = load("first.json")["benchmarks"][0]
our_first = first["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[first["time_unit"]]
our_pdf = max((os.path.join(pdf_dir, n) for n in os.listdir(pdf_dir)), key=os.path.getmtime)

def med(values):
    return statistics.median(values)

rows = [
    ("Bill in a warm process, CPU", f"{our_cpu:.2f} ms", f"{peer['cpu_ms']:.2f} ms",
     f"{peer_embed['cpu_ms']:.2f} ms", our_cpu / peer["cpu_ms"]),
    ("First bill in a fresh process, wall", f"{our_first:.2f} ms", "", "", None),
    ("Whole automatic PDF run, wall (median)", f"{med([r[0] for r in ours]) * 1000:.0f} ms",
     f"{med([r[0] for r in theirs]) * 1000:.0f} ms", "",
     med([r[0] for r in ours]) / med([r[0] for r in theirs])),
    ("Whole automatic PDF run, CPU (median)", f"{med([r[2] for r in ours]) * 1000:.0f} ms",
     f"{med([r[2] for r in theirs]) * 1000:.0f} ms", "",
     med([r[2] for r in ours]) / med([r[2] for r in theirs])),
    ("Peak memory of a run", f"{max(r[1] for r in ours) / 1024:.1f} MiB",
     f"{max(r[1] for r in theirs) / 1024:.1f} MiB", "",
     max(r[1] for r in ours) / max(r[1] for r in theirs)),
    ("PDF", f"{os.path.getsize(our_pdf) / 1024:.1f} KiB (fonts embedded)",
     f"{peer['bytes'] / 1024:.1f} KiB (no fonts)", f"{peer_embed['bytes'] / 1024:.1f} KiB",
     os.path.getsize(our_pdf) / peer["bytes"]),
]
print(f"{runs} whole runs each, {os.cpu_count()} CPUs, load {os.getloadavg()[0]:.1f}")
print()
print("| Figure | zahlschein | swissqrbill + pdfkit | peer, fonts embedded | ours / peer |")
print("|---|---|---|---|---|")
for name, a, b, c, ratio in rows:
    print(f"| {name} | {a} | {b} | {c} | {'' if ratio is None else f'{ratio:.2f}'} |")
print()
print(f"In-process bill bytes (benchmark): {our_bytes / 1024:.1f} KiB; of our whole run "
      f"400 ms are the two run timers, {med([r[0] for r in ours]) * 1000 - 400:.0f} ms the rest.")
PY
