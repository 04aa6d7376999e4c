"""Whole processes timed from outside, for the bench scripts: wall and CPU
time, peak resident memory, and the check that a run of ours finished its bill.
Imported by bench/figures.py and bench/zahlschein_run.sh."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The start and the close timer of a run wait 200 ms each in every run.
TIMERS_MS = 400


class Run:
    """One finished child: wall and CPU milliseconds, peak KiB, exit code, output."""

    def __init__(self, wall_ms, cpu_ms, rss_kib, code, out, err):
        self.wall_ms, self.cpu_ms, self.rss_kib = wall_ms, cpu_ms, rss_kib
        self.code, self.out, self.err = code, out, err


def timed(argv):
    """Runs argv to its end; output goes to files, so a chatty child never blocks."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        wall = (time.perf_counter() - start) * 1000
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return Run(wall, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss,
                   child.returncode, out.read().decode(errors="replace"),
                   err.read().decode(errors="replace"))


def our_run(exe, handover, target, label="our run"):
    """An automatic PDF run as the suite starts it: a fresh hand-over file, which
    a finished run deletes. Ends the script when the bill was not finished."""
    shutil.copyfile(handover, target)
    run = timed([exe])
    if run.code != 0 or os.path.exists(target) or "AppStatus 0" not in run.err:
        sys.exit(f"{label} did not finish its bill (exit {run.code}):\n{run.err}")
    return run


def checked(argv, label):
    """A helper process that must succeed; ends the script when it does not."""
    run = timed(argv)
    if run.code != 0:
        sys.exit(f"{label} failed (exit {run.code}):\n{run.err}{run.out}")
    return run


def median(values):
    return statistics.median(values)
