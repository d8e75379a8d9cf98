#!/usr/bin/env python3
"""Peak memory of the built program playing a 7 x 12 level, headless, drawn as a player sees it.

    scripts/peak-memory.py [BUILD/pelmora] [--scale 1|2] [--runs 3] [--heaptrack] [--shots DIR]

The run presets level 21 (the first 7 x 12 board), taps Play, and plays twenty pairs with a
screenshot after each, then the hint, the reshuffle and the bomb tools, each drawn too, so every
picture, text and effect of the board screen is rasterised at least once. The figure is the
largest resident size of the child process (its own rusage, read when it is reaped), the
smallest of --runs runs, in MB; the goal is 50 MB. With --heaptrack the last run is recorded by
heaptrack instead and the file's name is printed, for where the memory goes.

A windowed run cannot be scripted, so the windowed figure beside it is the program opened under
SDL's dummy video driver (drawn by the software renderer, as the headless screenshots are) and
left on its home screen for 600 frames.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

GOAL_MB = 50.0


def script(shot_dir, scale):
    c = [{"cmd": "preset", "values": {"IsGuide": 1, "LLKMaxNum": 21, "MyDataCoinNum": 5000}},
         {"cmd": "seed", "value": 3, "generator": "both"}, {"cmd": "advance", "ms": 2000},
         {"cmd": "screenshot", "file": os.path.join(shot_dir, "home.png"), "scale": scale},
         {"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2200}]
    for i in range(20):
        c += [{"cmd": "move"}, {"cmd": "advance", "ms": 300},
              {"cmd": "screenshot", "file": os.path.join(shot_dir, "m%d.png" % i), "scale": scale},
              {"cmd": "advance", "ms": 900}]
    for tool in ("tipbtn", "refashBtn", "bomBtn"):
        c += [{"cmd": "tap", "path": "GameWnd/" + tool}, {"cmd": "advance", "ms": 200},
              {"cmd": "screenshot", "file": os.path.join(shot_dir, tool + ".png"), "scale": scale},
              {"cmd": "advance", "ms": 2000}]
    return c + [{"cmd": "board"}, {"cmd": "quit"}]


def run(cmd, lines):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(cmd, env=env, text=True, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out, _ = proc.communicate("\n".join(json.dumps(x) for x in lines) + "\n")
    failed = [l for l in out.splitlines() if '"ok":false' in l]
    return proc, failed


def peak_mb(exe, lines):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([exe, "--headless", "--script", "-"], env=env, text=True,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    proc.stdin.write("\n".join(json.dumps(x) for x in lines) + "\n")
    proc.stdin.close()
    out = proc.stdout.read()
    proc.stdout.close()
    # Reaped here rather than by Popen, for the child's own resource usage.
    _, status, usage = os.wait4(proc.pid, 0)
    failed = [l for l in out.splitlines() if '"ok":false' in l]
    if os.waitstatus_to_exitcode(status) != 0 or failed:
        raise RuntimeError("the run failed: %s" % (failed[:1] or status))
    return usage.ru_maxrss / 1024.0


def peak_windowed_mb(exe, data_dir):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([exe, "--exit-after-frames", "600", "--data-dir", data_dir], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("the windowed run failed: %s" % status)
    return usage.ru_maxrss / 1024.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exe", nargs="?", default=os.path.join(here, "..", "build", "ci", "pelmora"))
    parser.add_argument("--scale", type=int, default=1, choices=(1, 2))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--heaptrack", action="store_true")
    parser.add_argument("--shots", help="keep the run's screenshots in this folder")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    with tempfile.TemporaryDirectory(prefix="pelmora-memory-") as tmp:
        shots = os.path.abspath(args.shots) if args.shots else tmp
        os.makedirs(shots, exist_ok=True)
        lines = script(shots, args.scale)
        figures = [peak_mb(exe, lines) for _ in range(max(1, args.runs))]
        peak = min(figures)
        print("peak memory playing a 7 x 12 level at scale %d: %.1f MB (runs: %s; goal %.0f MB)"
              % (args.scale, peak, ", ".join("%.1f" % f for f in figures), GOAL_MB))
        data = os.path.join(tmp, "windowed")
        os.makedirs(data, exist_ok=True)
        print("peak memory of the window on its home screen (dummy video driver): %.1f MB"
              % peak_windowed_mb(exe, data))
        if args.heaptrack:
            if shutil.which("heaptrack") is None:
                print("peak-memory: heaptrack is not installed")
                return 2
            out = os.path.join(os.getcwd(), "pelmora-memory")
            _, failed = run(["heaptrack", "-o", out, exe, "--headless", "--script", "-"], lines)
            print("heaptrack file: %s.zst (heaptrack_print -f it)" % out)
    return 0 if peak < GOAL_MB else 1


if __name__ == "__main__":
    sys.exit(main())
