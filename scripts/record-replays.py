#!/usr/bin/env python3
"""Records the golden replays of tests/data/replays again, and says what changed.

Usage: scripts/record-replays.py [--pelmora build/ci/pelmora] [NAME...]

Each golden replay is a session played by a small driver below through the automation interface
(`pelmora --headless --script - --record FILE`). Before a golden is replaced, the old one is
played on the current build: its first difference (which frame, which input, what differs) is
what the change did. The new recording must then play back the same, or it is not kept.

When nothing changed, the file is left as it was, byte for byte: a new recording differs from the
old one in the wall clock and the calendar day it read (and in the checks' fingerprints where
those show), so the old one is kept when it still plays back the same on this build and the new
one starts the same and takes the same inputs in the same frames.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOLDEN = os.path.join(ROOT, "tests", "data", "replays")


class Game:
    """One headless program driven a command at a time, recording itself into `record`."""

    def __init__(self, pelmora, record):
        # The games service names the player after the user, whoever records.
        env = dict(os.environ, USER="player", LOGNAME="player")
        self.p = subprocess.Popen(
            [pelmora, "--headless", "--script", "-", "--record", record,
             "--config", "native.network=online"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=env)

    def send(self, cmd, **args):
        args["cmd"] = cmd
        self.p.stdin.write(json.dumps(args) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("the game stopped answering at " + json.dumps(args))
        return json.loads(line)

    def advance(self, ms, step=16):
        return self.send("advance", ms=ms, step=step)

    def tap(self, path):
        answer = self.send("tap", path=path)
        if not answer.get("ok"):
            raise RuntimeError("cannot tap " + path + ": " + json.dumps(answer))

    def shows(self, window):
        return any(w["name"] == window and w["visible"] and not w["closing"]
                   for w in self.send("windows")["windows"])

    def close_notices(self):
        for w in ("BomTipWnd", "GoodWnd"):
            if self.shows(w):
                self.tap(w + "/close_btn")
                self.advance(800)

    def link_until(self, left):
        for _ in range(300):
            if self.send("board")["tiles"] <= left:
                return
            if not self.send("move").get("ok"):
                self.advance(1000)
                continue
            self.advance(300)
        raise RuntimeError("the board did not come down to %d tiles" % left)

    def win(self):
        self.close_notices()
        self.link_until(0)
        self.advance(300 + 6500)
        if not self.shows("GameOverWnd"):
            raise RuntimeError("no result window after the win")
        # The level that frees a theme announces it over the result.
        if self.shows("UnlockWnd"):
            self.tap("UnlockWnd/okBtn")
            self.advance(1000)

    def finish(self):
        self.p.stdin.close()
        self.p.wait(timeout=120)


def start(g, level=None, seed=7):
    if level is not None:
        g.send("preset", values={"IsGuide": 1, "LLKMaxNum": level, "Tip_Num": 50})
    g.send("seed", value=seed, generator="both")
    g.advance(2000)
    g.tap("MainWnd/LoginBtn")
    g.advance(2500)


def first_levels(g):
    """The guided boards of a new player and the first ten levels, each one won; from level 5 an
    interstitial comes between two levels and is watched to its end."""
    start(g)
    for a, b, wait in (((3, 6), (5, 6), 3500), ((2, 6), (5, 6), 4700), ((4, 6), (3, 7), 4100)):
        g.send("tap_tile", x=a[0], y=a[1])
        g.send("tap_tile", x=b[0], y=b[1])
        g.advance(wait)
    g.tap("GameWnd/YinDaoOverBtn")
    g.advance(1500)
    for _ in range(10):
        g.win()
        g.tap("GameOverWnd/NextBtn")
        g.advance(3000)
        if g.send("ads").get("overlay") is not None:
            if not g.send("ad_finish").get("ok"):
                raise RuntimeError("the interstitial did not close")
            g.advance(500)
        g.advance(2000)


def bomb_revive(g):
    """Level 3's bomb left to go off, the level revived by a video, and then won."""
    start(g, level=3)
    g.close_notices()
    g.send("move")
    g.advance(300)
    # The bomb's fuse (100 s) is shorter than the level's clock.
    for _ in range(150):
        if g.shows("ContinueWnd"):
            break
        g.advance(1000, 50)
    else:
        raise RuntimeError("the bomb did not end the level")
    g.tap("ContinueWnd/continueBtn")
    g.advance(100)
    if not g.send("ad_finish").get("ok"):
        raise RuntimeError("no video to watch for the revive")
    g.advance(500)
    g.win()


def shift_keyboard(g):
    """Level 2, whose tiles slide after each pair, won with the keyboard alone: the hint key
    shows a pair and puts the cursor on its first tile, the arrows walk to the second."""
    start(g, level=2)
    g.close_notices()
    # The first key shows the cursor.
    g.send("key", key="right")
    for _ in range(200):
        board = g.send("board")
        if board["tiles"] == 0:
            break
        g.send("key", key="action1")
        g.advance(300)
        cursor = g.send("board")["cursor"]
        first = (cursor["x"], cursor["y"])
        picture = next(c["picture"] for c in board["cells"] if (c["x"], c["y"]) == first)
        g.send("key", key="accept")
        for cell in [c for c in board["cells"] if c["picture"] == picture]:
            if (cell["x"], cell["y"]) == first:
                continue
            for _ in range(len(board["cells"]) + 1):
                at = g.send("board")["cursor"]
                if (at["x"], at["y"]) == (cell["x"], cell["y"]):
                    break
                g.send("key", key="right")
            g.send("key", key="accept")
            g.advance(300)
            if g.send("board")["tiles"] < board["tiles"]:
                break
            # The other tile of that picture was not the hint's: its pair is chosen anew.
            g.send("key", key="cancel")
            g.send("key", key="action1")
            g.advance(300)
            g.send("key", key="accept")
        g.advance(300)
    g.advance(300 + 6500)
    if not g.shows("GameOverWnd"):
        raise RuntimeError("no result window after the win")


SESSIONS = {"first-levels": first_levels, "bomb-revive": bomb_revive,
            "shift-keyboard": shift_keyboard}


class Bytes:
    """Walks a replay file (docs/replays.md, "The format")."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def byte(self):
        self.at += 1
        return self.data[self.at - 1]

    def take(self, n):
        self.at += n
        return self.data[self.at - n:self.at]

    def varint(self):
        v, shift = 0, 0
        while True:
            b = self.byte()
            v |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return v

    def text(self):
        return self.take(self.varint())

    def header(self):
        """Skips the header; returns its bytes."""
        version = self.data[8]
        self.at = 9
        self.text()
        self.varint()
        self.varint()
        self.text()
        self.text()
        for _ in range(self.varint()):
            self.text()
        self.take(8)
        if self.byte():
            for _ in range(self.varint()):
                self.text()
                self.varint()
            for _ in range(self.varint()):
                self.text()
                self.text()
        if version >= 2 and self.byte():
            self.text()
            for _ in range(self.varint()):
                self.text()
                self.text()
                self.text()
                self.varint()
                self.byte()
            for _ in range(self.varint()):
                self.text()
                self.varint()
                self.take(9)
            for _ in range(self.varint()):
                self.text()
        return self.data[:self.at]

    def records(self):
        """The records with the values read of the world and the checks' fingerprints left out:
        what a session took and in which frames."""
        out = []
        while self.at < len(self.data):
            start = self.at
            tag = self.byte()
            if 0x40 <= tag <= 0x7F or tag == 0x0A:
                pass
            elif tag in (0x02, 0x04):
                self.varint()
            elif tag == 0x03:
                self.byte()
                self.varint()
                self.take(8)
            elif tag in (0x05, 0x06):
                self.byte()
            elif tag == 0x07:
                self.text()
                self.text()
                self.text()
            elif tag == 0x08:
                out.append(bytes([tag, self.varint()]))
                self.varint()
                continue
            elif tag == 0x09:
                self.take(16)
                out.append(bytes([tag]))
                continue
            elif tag == 0x0B:
                self.take(16)
                if self.byte():
                    self.take(8)
                out.append(bytes([tag]))
                continue
            elif tag == 0x0C:
                self.byte()
                self.varint()
            else:
                raise ValueError("no record starts with the byte %d" % tag)
            out.append(self.data[start:self.at])
        return out


def same_session(old, new):
    """Whether two recordings start the same and take the same inputs in the same frames."""
    try:
        a, b = Bytes(old), Bytes(new)
        return a.header() == b.header() and a.records() == b.records()
    except (IndexError, ValueError):
        return False


def play(pelmora, path):
    r = subprocess.run([pelmora, "--headless", "--replay", path], capture_output=True, text=True)
    lines = [l for l in (r.stdout + r.stderr).splitlines() if l.startswith("pelmora:")]
    return r.returncode, lines[-1] if lines else "(no answer)"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pelmora", default=os.path.join(ROOT, "build", "ci", "pelmora"))
    ap.add_argument("names", nargs="*", default=sorted(SESSIONS))
    args = ap.parse_args()
    failed = False
    for name in args.names:
        golden = os.path.join(GOLDEN, name + ".pelmora-replay")
        kept = False
        if os.path.exists(golden):
            code, said = play(args.pelmora, golden)
            kept = code == 0
            print("%s: the old recording on this build: %s" % (name, said))
        with tempfile.TemporaryDirectory() as tmp:
            fresh = os.path.join(tmp, name + ".pelmora-replay")
            g = Game(args.pelmora, fresh)
            try:
                SESSIONS[name](g)
            finally:
                g.finish()
            code, said = play(args.pelmora, fresh)
            if code != 0:
                print("%s: the new recording does not play back the same: %s" % (name, said))
                failed = True
                continue
            if kept:
                with open(golden, "rb") as f_old, open(fresh, "rb") as f_new:
                    kept = same_session(f_old.read(), f_new.read())
            if kept:
                print("%s: the same session; the old recording is kept as it is" % name)
                continue
            old = os.path.getsize(golden) if os.path.exists(golden) else 0
            os.makedirs(GOLDEN, exist_ok=True)
            os.replace(fresh, golden)
            print("%s: recorded again, %d bytes (was %d): %s" %
                  (name, os.path.getsize(golden), old, said))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
