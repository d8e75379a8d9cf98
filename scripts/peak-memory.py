#!/usr/bin/env python3
"""Peak memory of the built program playing a 7 x 12 level, headless, drawn as a player sees it.

    scripts/peak-memory.py [BUILD/pelmora] [--scale 1|2] [--runs 3] [--heaptrack] [--shots DIR]

The run presets level 21 (the first 7 x 12 board), taps Play, and plays twenty pairs with a
screenshot after each, then the hint, the reshuffle and the bomb tools, each drawn too, so every
picture, text and effect of the board screen is rasterised at least once. The figure is the
largest resident size of the child process (its own rusage, read when it is reaped), the
smallest of --runs runs, in MB; the goal is 50 MB. With --heaptrack the last run is recorded by
heaptrack instead and the file's name is printed, for where the memory goes.

Beside it: the window opened under SDL's dummy video driver and left on its home screen for 600
frames; and with --x11, the window itself playing: on an Xvfb display of its own (the Debian
package xvfb; the clicks go through the XTest extension of libXtst), Play is clicked on a
prepared 7 x 12 level and then twenty pairs, the pairs' places taken from a headless run of
the same board.
"""
import argparse
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import shotkit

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


def paired_board():
    """Level 33 (7 x 12, its tiles stay where they are after a link) with a saved board on which
    each tile links with the one below it."""
    tiles = []
    for x in range(1, 8):
        for y in range(1, 13):
            pair = (x - 1) * 6 + (y - 1) // 2
            tiles.append({"_BigImgIndex": 5, "_ImgIndex": pair % 21, "X": x, "Y": y,
                          "_BomTime": 0, "_maxtime": 0})
    return {"IsGuide": 1, "LLKMaxNum": 33, "BoxMaxTime": 300000, "BoxCurTime": 300000,
            "BoxData": json.dumps({"target": tiles})}


def run_headless(exe, data_dir, lines):
    return shotkit.run(exe, lines, data_dir=data_dir)


def peak_x11_mb(exe, tmp, pairs=20, wrap=()):
    """Peak resident size (MB) of the window playing `pairs` pairs of the paired board, or None
    when there is no Xvfb or no libXtst."""
    xvfb = shutil.which("Xvfb")
    try:
        x11 = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
    except OSError:
        return None
    if xvfb is None:
        return None
    cells = [(x, y) for x in range(1, 8) for y in range(1, 13, 2)][:pairs]
    taps = [{"cmd": "tap_tile", "x": x, "y": y + d} for x, y in cells for d in (0, 1)]
    answers = run_headless(exe, os.path.join(tmp, "places"),
                           [{"cmd": "preset", "values": paired_board()},
                            {"cmd": "advance", "ms": 2000},
                            {"cmd": "tap", "path": "MainWnd/LoginBtn"},
                            {"cmd": "advance", "ms": 2200}] + taps)
    play = next(a["at"] for a in answers if a.get("cmd") == "tap")
    places = [a["at"] for a in answers if a.get("cmd") == "tap_tile" and a.get("ok")]
    if len(places) != len(taps):
        raise RuntimeError("the paired board did not play headless")
    data = os.path.join(tmp, "x11")
    run_headless(exe, data, [{"cmd": "preset", "values": paired_board()}, {"cmd": "quit"}])

    # A screen tall enough for the whole design at scale 1: the window is 640 x 1136, centred.
    number = next(n for n in range(90, 140) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                  and not os.path.exists("/tmp/.X%d-lock" % n))
    width, height = 1280, 1300
    server = subprocess.Popen([xvfb, ":%d" % number, "-screen", "0", "%dx%dx24" % (width, height),
                               "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    proc = None
    try:
        for _ in range(50):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                break
            time.sleep(0.1)
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        dpy = x11.XOpenDisplay((":%d" % number).encode())
        if not dpy:
            return None
        env = dict(os.environ, DISPLAY=":%d" % number, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        log = open(os.path.join(tmp, "x11.log"), "w")
        proc = subprocess.Popen(list(wrap) + [exe, "--data-dir", data], env=env,
                                stdout=subprocess.DEVNULL, stderr=log)
        left, top = (width - 640) // 2, (height - 1136) // 2

        def click(at, wait):
            xtst.XTestFakeMotionEvent(dpy, -1, int(left + at[0]), int(top + at[1]), 0)
            xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
            xtst.XTestFakeButtonEvent(dpy, 1, 0, 30)
            x11.XFlush(dpy)
            time.sleep(wait)

        time.sleep(3)
        click(play, 2.5)
        for k, at in enumerate(places):
            click(at, 0.2 if k % 2 == 0 else 1.0)
        time.sleep(1)
        with open("/proc/%d/status" % proc.pid) as f:
            peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
        x11.XCloseDisplay(dpy)
    finally:
        if proc is not None:
            proc.terminate()
            proc.wait()
            log.close()
        server.terminate()
        server.wait()
    left_tiles = run_headless(exe, data, [{"cmd": "prefs", "string": ["BoxData"]}])
    saved = json.loads(left_tiles[0]["values"]["BoxData"] or '{"target":[]}')["target"]
    if len(saved) != 84 - 2 * pairs:
        raise RuntimeError("the window did not play the pairs (%d tiles left)" % len(saved))
    with open(os.path.join(tmp, "x11.log")) as f:
        renderer = next((l.strip() for l in f if "Window:" in l), "")
    return peak / 1024.0, renderer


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
    parser.add_argument("--x11", action="store_true",
                        help="also measure the window playing, on an Xvfb display")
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
        if args.x11:
            x11 = peak_x11_mb(exe, tmp)
            if x11 is None:
                print("peak-memory: no Xvfb or no libXtst: the window playing is not measured")
            else:
                print("peak memory of the window playing twenty pairs of a 7 x 12 level (Xvfb): "
                      "%.1f MB (%s)" % x11)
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
