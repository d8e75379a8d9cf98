#!/usr/bin/env python3
"""Measured runs of the built program: what a player waits for and what the game costs the machine.

    cmake --preset release && cmake --build --preset release
    python3 bench/program_bench.py [--exe build/release/pelmora] [--runs 20] [--settle 8]

It measures, on the program exactly as it is shipped:

  start to first frame   `pelmora --exit-after-frames 1` with SDL's dummy video and audio drivers,
                         from just before the process is started to the moment the window loop
                         logs "first frame drawn" (the loop logs it when it presents its first
                         frame, whatever screen that is), median and worst of --runs starts;
  peak memory headless   the largest resident size of `pelmora --headless` running a script that
                         lets the first screens play for --settle seconds of game time and then
                         takes a screenshot (the software drawing included);
  peak memory windowed   the largest resident size of a windowed run on an X display (Xvfb when
                         there is no DISPLAY: the Debian package xvfb), left alone --settle seconds
                         and then ten more;
  idle CPU               the processor time that windowed run used in those last ten seconds, as
                         a share of one core, while nobody touches the window.

Each figure is printed with its goal. The script exits 0 when every goal is met, 1 when one is
missed, and 2 when a figure cannot be measured (no program, no display and no Xvfb).
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOALS = {
    "first frame (ms)": 100,
    "peak memory headless (MB)": 45,
    "peak memory windowed (MB)": 60,
    "idle CPU (% of a core)": 3,
}

FIRST_FRAME = re.compile(r"first frame drawn ([0-9.]+) ms after start \(unix ms ([0-9]+)\)")


def run_to_first_frame(exe, data_dir):
    """Starts the program once; the milliseconds from the start to its first frame, as seen from
    outside (unix clock) and as the program itself counts them."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    started = time.time()
    proc = subprocess.run(
        [exe, "--exit-after-frames", "1", "--data-dir", data_dir],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=60)
    match = FIRST_FRAME.search(proc.stderr)
    if proc.returncode != 0 or match is None:
        raise RuntimeError("no first frame (exit %d): %s" % (proc.returncode, proc.stderr[-400:]))
    outside = int(match.group(2)) - started * 1000.0
    return outside, float(match.group(1))


def peak_headless(exe, settle_s, shot):
    """The largest resident size (MB) of a headless run that plays settle_s seconds of game time
    and then draws a screenshot."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    script = ('{"cmd":"advance","ms":%d,"step":16}\n{"cmd":"screenshot","file":"%s"}\n'
              '{"cmd":"quit"}\n' % (int(settle_s * 1000), shot))
    proc = subprocess.Popen([exe, "--headless", "--script", "-"], env=env, text=True,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    proc.stdin.write(script)
    proc.stdin.close()
    err = proc.stderr.read()
    proc.stderr.close()
    # Reaped here rather than by Popen, for the child's own resource usage.
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0 or not os.path.exists(shot):
        raise RuntimeError("the headless run failed (exit %d): %s" % (proc.returncode, err[-400:]))
    return usage.ru_maxrss / 1024.0


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; after the name they are 12 and 13.
    return int(fields[11]) + int(fields[12])


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Display:
    """The X display to open the window on: DISPLAY, or an Xvfb of our own."""

    def __init__(self):
        self.proc = None
        self.name = os.environ.get("DISPLAY", "")

    def __enter__(self):
        if self.name:
            return self
        xvfb = shutil.which("Xvfb")
        if xvfb is None:
            return self
        for number in range(90, 120):
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists(
                    "/tmp/.X%d-lock" % number):
                continue
            self.proc = subprocess.Popen(
                [xvfb, ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X%d" % number):
                    self.name = ":%d" % number
                    return self
                time.sleep(0.1)
            self.proc.kill()
            self.proc.wait()
            self.proc = None
        return self

    def __exit__(self, *exc):
        if self.proc is not None:
            self.proc.terminate()
            self.proc.wait()


def windowed(exe, display, settle_s, data_dir):
    """Peak memory (MB) and idle CPU (% of a core over ten seconds) of a window left alone."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    proc = subprocess.Popen([exe, "--data-dir", data_dir], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        time.sleep(settle_s)
        if proc.poll() is not None:
            raise RuntimeError("the windowed run ended: " + proc.stderr.read()[-400:])
        hz = os.sysconf("SC_CLK_TCK")
        t0, w0 = cpu_ticks(proc.pid), time.monotonic()
        time.sleep(10)
        t1, w1 = cpu_ticks(proc.pid), time.monotonic()
        peak = peak_kb(proc.pid)
    finally:
        proc.terminate()
        try:
            _, err = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            _, err = proc.communicate()
    renderer = next((l for l in err.splitlines() if "Window:" in l), "")
    return peak / 1024.0, 100.0 * (t1 - t0) / hz / (w1 - w0), renderer


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", default=os.path.join(here, "..", "build", "release", "pelmora"))
    parser.add_argument("--runs", type=int, default=20, help="starts to time (default 20)")
    parser.add_argument("--settle", type=float, default=8,
                        help="seconds the first screens get to play before measuring (default 8)")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        print("program_bench: no program at %s (build the release preset first)" % exe)
        return 2

    figures = {}
    with tempfile.TemporaryDirectory(prefix="pelmora-bench-") as tmp:
        starts, inside = [], []
        for i in range(max(1, args.runs)):
            data = os.path.join(tmp, "start%d" % i)
            os.mkdir(data)
            outside_ms, inside_ms = run_to_first_frame(exe, data)
            starts.append(outside_ms)
            inside.append(inside_ms)
        figures["first frame (ms)"] = statistics.median(starts)
        print("start to first frame: median %.1f ms, worst %.1f ms over %d starts "
              "(the program's own count: median %.1f ms)" %
              (statistics.median(starts), max(starts), len(starts), statistics.median(inside)))

        headless = peak_headless(exe, args.settle, os.path.join(tmp, "shot.png"))
        figures["peak memory headless (MB)"] = headless
        print("peak memory headless: %.1f MB (after %.0f s of game time and a screenshot)" %
              (headless, args.settle))

        with Display() as display:
            if not display.name:
                print("program_bench: no DISPLAY and no Xvfb: the windowed figures are missing")
                return 2
            data = os.path.join(tmp, "windowed")
            os.mkdir(data)
            peak, cpu, renderer = windowed(exe, display.name, args.settle, data)
        figures["peak memory windowed (MB)"] = peak
        figures["idle CPU (% of a core)"] = cpu
        print("peak memory windowed: %.1f MB on %s (%s)" %
              (peak, display.name, renderer.replace("[Log] ", "").strip()))
        print("idle CPU: %.2f %% of a core over ten seconds, after %.0f s" % (cpu, args.settle))

    missed = [k for k, goal in GOALS.items() if figures[k] >= goal]
    for k, goal in GOALS.items():
        print("  %-28s %8.2f   goal under %g%s" %
              (k, figures[k], goal, "   MISSED" if k in missed else ""))
    return 1 if missed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (RuntimeError, OSError, subprocess.SubprocessError) as error:
        print("program_bench: %s" % error)
        sys.exit(2)
