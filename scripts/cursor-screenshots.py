#!/usr/bin/env python3
"""Screenshots of the keyboard and gamepad cursor on the board for review: the cursor on a tile
next to a chosen one, on a thinned-out board after a few pairs, and on the large board, at scale
1 and 2, in the languages given (default English, Arabic, ChineseSimplified, Japanese, Russian).

    scripts/cursor-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import json
import os
import subprocess
import sys

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "Arabic", "ChineseSimplified", "Japanese", "Russian"]


def start(lv, lang):
    c = [{"cmd": "preset", "values": {"IsGuide": 1, "LLKMaxNum": lv, "MyDataCoinNum": 1230}},
         {"cmd": "seed", "value": 3, "generator": "both"}, {"cmd": "advance", "ms": 2000}]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    return c + [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2200}]


def keys(*names):
    return [{"cmd": "key", "key": k} for k in names]


def shot(name):
    return [{"cmd": "advance", "ms": 300}] + [
        {"cmd": "screenshot", "file": os.path.join(OUT, f"{name}_s{s}.png"), "scale": s}
        for s in (1, 2)]


def run(cmds):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([EXE, "--headless", "--script", "-"], env=env, capture_output=True,
                         text=True, input="\n".join(json.dumps(c) for c in cmds) + "\n").stdout
    for line in out.splitlines():
        if '"ok":false' in line:
            print("failed:", line[:300])


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    run(start(1, lang) + keys("right", "right", "down", "accept", "right")
        + shot(f"cursor_chosen_{lang}"))
    thinned = start(1, lang)
    for _ in range(12):
        thinned += [{"cmd": "move"}, {"cmd": "advance", "ms": 800}]
    run(thinned + keys("down", "down", "right", "down") + shot(f"cursor_thinned_{lang}"))
    run(start(21, lang) + keys("down", "down", "down", "right", "right") + shot(f"cursor_large_{lang}"))
