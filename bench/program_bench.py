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

With --peer it measures instead, side by side on one Xvfb display in one run, Pelmora and Debian's
KShisen (the package kshisen; a desktop game of the same kind, used only as a yardstick), one
after the other, with the ratio of the two programs for every figure:

  window mapped      seconds from the start of the process to its window on the display;
  idle               each left alone for --idle seconds on its first screen and on a board with
                     its clock running (after one pair): the processor time as a share of one
                     core (utime + stime from /proc/PID/stat) and the wake-ups per second
                     (voluntary context switches of all its threads, /proc/PID/task/*/status);
  play               --pairs pairs, one every --pair-every seconds, the same clicks for both: a
                     solver reads the window (bench/window_solver.py: a screenshot, the tiles
                     told apart by their pictures, two equal tiles a line of at most two turns
                     joins) and clicks them through XTest with xdotool; CPU and wake-ups over
                     the whole phase, and the pairs the clicks removed;
  peak memory        the largest resident size (VmHWM) over the whole run.

Pelmora plays as a player past the tutorial on level 33 (the full 7 x 12 board, whose tiles
neither move nor carry a bomb, as none of KShisen's do), its PLAY button
clicked like the tiles; with --no-music its music is switched off first, as KShisen plays none.
KShisen opens on its board of 18 x 8.

Each figure is printed with its goal (with --peer, the largest ratio to KShisen's). The script
exits 0 when every goal is met, 1 when one is missed, and 2 when a figure cannot be measured (no
program, no display and no Xvfb).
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

import window_solver

GOALS = {
    "first frame (ms)": 100,
    "peak memory headless (MB)": 45,
    "peak memory windowed (MB)": 60,
    "idle CPU (% of a core)": 3,
}

# The largest ratio to KShisen's figure each --peer figure may reach (wake-ups: each idle
# screen's).
PEER_GOALS = {
    "mapped": 0.5,
    "home": 1,
    "board": 1,
    "play": 3,
    "wake": 1,
    "peak": 0.4,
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


def wakeups(pid):
    """Voluntary context switches of every thread of the process so far."""
    total = 0
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return 0
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def idle_figures(pid, seconds):
    """CPU (% of a core) and wake-ups per second of a process left alone for seconds."""
    hz = os.sysconf("SC_CLK_TCK")
    t0, c0, w0 = cpu_ticks(pid), wakeups(pid), time.monotonic()
    time.sleep(seconds)
    t1, c1, w1 = cpu_ticks(pid), wakeups(pid), time.monotonic()
    return 100.0 * (t1 - t0) / hz / (w1 - w0), (c1 - c0) / (w1 - w0)


def xdotool_click(display, window_name, design_x, design_y):
    """Clicks a point of Pelmora's design space in its window, found by name."""
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", window_name],
                         env=env, capture_output=True, text=True, timeout=30).stdout.split()
    if not out:
        raise RuntimeError("no window named %s on %s" % (window_name, display))
    win = out[0]
    geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], env=env,
                         capture_output=True, text=True, timeout=10).stdout
    size = dict(l.split("=", 1) for l in geo.split() if "=" in l)
    w, h = int(size["WIDTH"]), int(size["HEIGHT"])
    scale = min(w / 640.0, h / 1136.0)
    x = int((w - 640 * scale) // 2 + design_x * scale)
    y = int((h - 1136 * scale) // 2 + design_y * scale)
    subprocess.run(["xdotool", "mousemove", "--window", win, str(x), str(y), "click", "1"],
                   env=env, timeout=10, check=True)


def child_named(parent, name):
    """The pid of a child of parent with the given command name, if there is one."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        ppid = int(stat.rsplit(")", 1)[1].split()[1])
        if ppid == parent and comm == name:
            return int(entry)
    return None


def stop(proc):
    proc.terminate()
    try:
        proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()


def wait_for_window(display, name, proc, timeout_s=60, by="--name"):
    """Seconds from now until a window of that name (or class, by "--class") is on the
    display, and its box (x0, y0, x1, y1)."""
    env = dict(os.environ, DISPLAY=display)
    started = time.monotonic()
    while time.monotonic() - started < timeout_s:
        if proc.poll() is not None:
            raise RuntimeError("%s ended before its window showed" % name)
        out = subprocess.run(["xdotool", "search", "--onlyvisible", by, name], env=env,
                             capture_output=True, text=True, timeout=10).stdout.split()
        if out:
            mapped = time.monotonic() - started
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", out[0]], env=env,
                                 capture_output=True, text=True, timeout=10).stdout
            g = dict(l.split("=", 1) for l in geo.split() if "=" in l)
            x, y = int(g["X"]), int(g["Y"])
            return mapped, (x, y, x + int(g["WIDTH"]), y + int(g["HEIGHT"]))
        time.sleep(0.01)
    raise RuntimeError("no window named %s on %s" % (name, display))


class Player:
    """Plays a board by its window: a pair when asked, counting clicks and pairs removed."""

    def __init__(self, display, box, tolerance):
        self.display = display
        self.tolerance = tolerance
        # The board may still be coming in: its grid is taken once it has settled into one.
        for _ in range(20):
            self.board = window_solver.Board(window_solver.Screen(display), box)
            if len(self.board.columns) >= 3 and len(self.board.rows) >= 3:
                break
            time.sleep(0.5)
        self.clicks = 0
        self.removed = 0

    def pair(self):
        cells = self.board.read(window_solver.Screen(self.display))
        found = window_solver.find_pair(self.board, cells, self.tolerance)
        if found is None:
            return False
        for cell in found:
            window_solver.click(self.display, *self.board.centre(*cell))
            self.clicks += 1
            time.sleep(0.15)
        # Counted once the board shows two tiles fewer (the link or path may show first; tiles
        # may fall or slide into the emptied cells).
        tiles = sum(sig is not None for sig in cells.values())
        for _ in range(20):
            time.sleep(0.1)
            after = self.board.read(window_solver.Screen(self.display))
            if sum(sig is not None for sig in after.values()) <= tiles - 2:
                self.removed += 1
                break
        return True


def play_figures(pid, player, pairs, every_s):
    """CPU (% of a core) and wake-ups per second of a process over pairs slots of every_s
    seconds, a pair played at the start of each."""
    hz = os.sysconf("SC_CLK_TCK")
    t0, c0, w0 = cpu_ticks(pid), wakeups(pid), time.monotonic()
    for i in range(pairs):
        delay = w0 + i * every_s - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        player.pair()
    delay = w0 + pairs * every_s - time.monotonic()
    if delay > 0:
        time.sleep(delay)
    t1, c1, w1 = cpu_ticks(pid), wakeups(pid), time.monotonic()
    return 100.0 * (t1 - t0) / hz / (w1 - w0), (c1 - c0) / (w1 - w0)


def session(pid, display, box, tolerance, idle_s, settle_s, pairs, every_s):
    """The figures of one program on its board: one pair (its clock runs), idle, then play."""
    player = Player(display, box, tolerance)
    player.pair()
    time.sleep(settle_s)
    board = idle_figures(pid, idle_s)
    play = play_figures(pid, player, pairs, every_s)
    return {"board": board, "play": play, "clicks": player.clicks, "removed": player.removed,
            "peak": peak_kb(pid) / 1024.0}


def peer(exe, display, idle_s, settle_s, data_dir, music, pairs, every_s):
    """Pelmora's figures and KShisen's, one program after the other on one display."""
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    # A player past the tutorial on the full 7 x 12 board of plain tiles; KShisen plays no music,
    # so with music off the two are alike.
    values = '"IsGuide":1,"LLKMaxNum":33,"BomTipWnd":1' + ('' if music else ',"MyDataMusic":0')
    script = '{"cmd":"preset","values":{%s}}\n{"cmd":"advance","ms":100}\n{"cmd":"quit"}\n' % values
    subprocess.run([exe, "--headless", "--script", "-", "--data-dir", data_dir], input=script,
                   env=env, text=True, capture_output=True, timeout=60, check=True)
    proc = subprocess.Popen([exe, "--data-dir", data_dir], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped, box = wait_for_window(display, "Pelmora", proc)
        time.sleep(settle_s)
        home = idle_figures(proc.pid, idle_s)
        xdotool_click(display, "Pelmora", 320, 690)  # PLAY
        time.sleep(settle_s)
        # The same picture at another fraction of a pixel differs a little in a scaled window.
        ours = session(proc.pid, display, box, 20, idle_s, settle_s, pairs, every_s)
        ours.update(mapped=mapped, home=home)
    finally:
        stop(proc)
    kshisen = shutil.which("kshisen") or "/usr/games/kshisen"
    if not os.access(kshisen, os.X_OK):
        raise RuntimeError("no kshisen (apt-get install kshisen)")
    home_dir = tempfile.mkdtemp(prefix="kshisen-home-")
    kenv = dict(env, HOME=home_dir, XDG_RUNTIME_DIR=home_dir, QT_QPA_PLATFORM="xcb")
    # KDE programs leave at once without a session bus: it gets one of its own.
    proc = subprocess.Popen(["dbus-run-session", "--", kshisen], env=kenv,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Its title is not matched by name; its class is.
        mapped, box = wait_for_window(display, "kshisen", proc, by="--class")
        time.sleep(settle_s)
        game = child_named(proc.pid, "kshisen")
        if game is None:
            raise RuntimeError("kshisen did not start")
        # KShisen opens on a board: its first screen and its board are one, its clock running.
        home = idle_figures(game, idle_s)
        theirs = session(game, display, box, 2, idle_s, settle_s, pairs, every_s)
        theirs.update(mapped=mapped, home=home)
    finally:
        stop(proc)
        shutil.rmtree(home_dir, ignore_errors=True)

    def ratio(a, b):
        if b > 0:
            return a / b
        return 1.0 if a == 0 else float("inf")

    missed = []

    def line(label, fmt, ours_value, theirs_value, goal):
        r = ratio(ours_value, theirs_value)
        late = goal is not None and r > goal
        if late:
            missed.append(label)
        print(("%-34s " + fmt + " " + fmt + " %7.2fx%s%s") %
              (label, ours_value, theirs_value, r, "" if goal is None else "   goal %gx" % goal,
               "   MISSED" if late else ""))

    print("%-34s %12s %12s %8s" % ("one run on %s" % display, "Pelmora", "KShisen", "ratio"))
    line("window mapped after", "%10.2f s", ours["mapped"], theirs["mapped"],
         PEER_GOALS["mapped"])
    rows = [("first screen, idle %.0f s" % idle_s, "home"),
            ("board, idle %.0f s" % idle_s, "board"),
            ("play, %d pairs every %.1f s" % (pairs, every_s), "play")]
    for label, key in rows:
        (cpu, wake), (kcpu, kwake) = ours[key], theirs[key]
        line("CPU, " + label, "%10.3f %%", cpu, kcpu, PEER_GOALS[key])
        # Only the idle screens have a goal for wake-ups: at play, links animate at the display's
        # rate.
        line("wake-ups, " + label, "%10.1f/s", wake, kwake,
             PEER_GOALS["wake"] if key != "play" else None)
    line("peak memory", "%9.1f MB", ours["peak"], theirs["peak"], PEER_GOALS["peak"])
    print("%-34s %12s %12s" % ("clicks (pairs removed)",
                               "%d (%d)" % (ours["clicks"], ours["removed"]),
                               "%d (%d)" % (theirs["clicks"], theirs["removed"])))
    return missed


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
    parser.add_argument("--peer", action="store_true",
                        help="idle figures beside KShisen's on one display instead")
    parser.add_argument("--no-music", action="store_true",
                        help="with --peer: Pelmora's music switched off, as KShisen has none")
    parser.add_argument("--idle", type=float, default=60,
                        help="seconds each idle figure of --peer is measured over (default 60)")
    parser.add_argument("--pairs", type=int, default=41,
                        help="pairs --peer plays after the first (default 41: the rest of a "
                        "7 x 12 board, about two minutes)")
    parser.add_argument("--pair-every", type=float, default=2.8,
                        help="seconds between two pairs of --peer's play (default 2.8)")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        print("program_bench: no program at %s (build the release preset first)" % exe)
        return 2
    if args.peer:
        with tempfile.TemporaryDirectory(prefix="pelmora-bench-") as tmp, Display() as display:
            if not display.name:
                print("program_bench: no DISPLAY and no Xvfb")
                return 2
            missed = peer(exe, display.name, args.idle, args.settle, tmp, not args.no_music,
                          args.pairs, args.pair_every)
        return 1 if missed else 0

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
