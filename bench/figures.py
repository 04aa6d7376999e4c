"""The figures of bench/figures.sh: ours against the peer's and the floor's,
medians over repeated runs that take turns, as one Markdown table."""
import argparse
import json
import os
import sys
import threading
import time

from runs import TIMERS_MS, checked, median, our_run, timed

p = argparse.ArgumentParser()
for name in ("exe", "bench", "floor", "peer", "work", "handover", "target", "pdf-dir", "load"):
    p.add_argument("--" + name, required=True)
p.add_argument("--runs", type=int, required=True)
p.add_argument("--rounds", type=int, required=True)
a = p.parse_args()
peer_js = os.path.join(a.peer, "peer_bill.cjs")
peer_pdf = os.path.join(a.work, "peer.pdf")


def our_warm_bill():
    """One Google Benchmark repetition of the warm bill: (wall, CPU) ms per bill."""
    run = checked([a.bench, "--benchmark_filter=BM_PrepareAndDoReportPdf$",
                   "--benchmark_min_time=0.5", "--benchmark_format=json"], "bDMReport")
    bench = json.loads(run.out)["benchmarks"][0]
    if bench.get("error_occurred"):
        sys.exit(f"bDMReport made no bill: {bench.get('error_message')}")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[bench["time_unit"]]
    return bench["real_time"] * scale, bench["cpu_time"] * scale


def peer_json(*args):
    return json.loads(checked(["node", peer_js, *args], "the peer").out)


def our_first_bill():
    """The first bill of a fresh process, warmed as the program warms it (ms):
    the child prints the bill's wall nanoseconds first."""
    run = checked([a.bench, "--first-bill-child", "1"], "bDMReport's first bill")
    return int(run.out.split()[0]) / 1e6


# The load average lags a minute behind; the threads ready to run, sampled
# through the measurement, say what the machine was doing meanwhile.
runnable = []


def sample_runnable():
    while True:
        with open("/proc/loadavg") as f:
            runnable.append(int(f.read().split()[3].split("/")[0]) - 1)  # not this reader
        time.sleep(0.5)


threading.Thread(target=sample_runnable, daemon=True).start()


# Each round and each run lets ours and the peer's take turns, the first place
# alternating, so that a busy moment of the shared machine hits both alike.
def turns(i, ours, theirs):
    return (ours(), theirs()) if i % 2 == 0 else tuple(reversed((theirs(), ours())))


warm = {"ours": [], "peer": [], "embed": []}
for i in range(a.rounds):
    o, t = turns(i, our_warm_bill, lambda: peer_json("loop", "100"))
    warm["ours"].append(o)
    warm["peer"].append(t)
    warm["embed"].append(peer_json("loop", "30", "embed"))

runs = {k: [] for k in ("ours", "peer", "floor", "bare", "first", "peer_first")}
for i in range(a.runs):
    o, t = turns(i, lambda: our_run(a.exe, a.handover, a.target, f"our run {i + 1}"),
                 lambda: checked(["node", peer_js, "file", peer_pdf], "the peer's run"))
    runs["ours"].append(o)
    runs["peer"].append(t)
    f, b = turns(i, lambda: checked([a.floor], "the floor"),
                 lambda: checked([a.floor, "--bare"], "the bare floor"))
    runs["floor"].append(f)
    runs["bare"].append(b)
    o, t = turns(i, our_first_bill, lambda: peer_json("first", peer_pdf)["wall_ms"])
    runs["first"].append(o)
    runs["peer_first"].append(t)


def med(key, field):
    return median([getattr(r, field) for r in runs[key]])


def ms(value):
    """Three figures at most: 2.18 ms, 13.9 ms, 452 ms."""
    return f"{value:.{2 if value < 10 else 1 if value < 100 else 0}f} ms"


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


our_pdf = max((os.path.join(a.pdf_dir, n) for n in os.listdir(a.pdf_dir)),
              key=os.path.getmtime)
our_wall, peer_wall = med("ours", "wall_ms"), med("peer", "wall_ms")
beyond = our_wall - TIMERS_MS
embed = {k: median([r[k] for r in warm["embed"]]) for k in ("cpu_ms", "wall_ms", "bytes")}
rows = [
    ("Warm bill, CPU", median([c for _, c in warm["ours"]]),
     median([r["cpu_ms"] for r in warm["peer"]]), ms, f"; fonts embedded {ms(embed['cpu_ms'])}"),
    ("Warm bill, wall", median([w for w, _ in warm["ours"]]),
     median([r["wall_ms"] for r in warm["peer"]]), ms, f"; fonts embedded {ms(embed['wall_ms'])}"),
    ("First bill of a fresh process, wall", median(runs["first"]), median(runs["peer_first"]),
     ms, ""),
    ("Whole automatic PDF run, wall", our_wall, peer_wall, ms, ""),
    (f"… beyond the {TIMERS_MS} ms of the two run timers", beyond, peer_wall, ms,
     " (it has none)"),
    ("Whole automatic PDF run, CPU", med("ours", "cpu_ms"), med("peer", "cpu_ms"), ms, ""),
    ("Peak memory of a run", med("ours", "rss_kib"), med("peer", "rss_kib"), mib, ""),
    ("PDF", os.path.getsize(our_pdf), median([r["bytes"] for r in warm["peer"]]),
     lambda b: f"{b / 1024:.1f} KiB", f" (no fonts); fonts embedded {embed['bytes'] / 1024:.1f} KiB"),
]

with open("/proc/loadavg") as f:
    average = " ".join(f.read().split()[:3])
print(f"{a.runs} runs each, warm bills in {a.rounds} round(s); {os.cpu_count()} CPUs; {a.load}; "
      f"threads ready to run besides the sampler: median {median(runnable):.0f}, "
      f"max {max(runnable)}; load average at the end {average}")
print()
print("| Figure | zahlschein | swissqrbill + pdfkit | ours / peer |")
print("|---|---|---|---|")
for name, ours, peer, unit, note in rows:
    print(f"| {name} | {unit(ours)} | {unit(peer)}{note} | {ours / peer:.2f} |")
print()
print("| Floor program, same libraries | wall | peak memory "
      "| ours beyond the timers / floor | our peak memory / floor's |")
print("|---|---|---|---|---|")
for name, key in (("empty main", "bare"), ("constructs QApplication", "floor")):
    wall, rss = med(key, "wall_ms"), med(key, "rss_kib")
    print(f"| {name} | {ms(wall)} | {mib(rss)} | {beyond / wall:.2f} "
          f"| {med('ours', 'rss_kib') / rss:.2f} |")
