#!/usr/bin/env python3
"""Screenshots of the end of a level for review: the result window after a win (the reward bars
filled) and after a final loss, and the revive offer mid-countdown after the clock ran out and
after a bomb went off, at scale 1 and 2, in the languages given (default English, Arabic,
ChineseSimplified, Japanese and Russian).

    scripts/result-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import json
import os
import subprocess
import sys

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "Arabic", "ChineseSimplified", "Japanese", "Russian"]


def start(lv, lang):
    c = [{"cmd": "preset", "values": {"IsGuide": 1, "LLKMaxNum": lv, "MyDataCoinNum": 1230}},
         {"cmd": "seed", "value": 7, "generator": "both"}, {"cmd": "advance", "ms": 2000}]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    return c + [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2200}]


def shot(name):
    return [{"cmd": "screenshot", "file": os.path.join(OUT, f"{name}_s{s}.png"), "scale": s}
            for s in (1, 2)]


def run(cmds):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([EXE, "--headless", "--script", "-", "--config", "native.network=online"],
                         env=env, capture_output=True, text=True,
                         input="\n".join(json.dumps(c) for c in cmds) + "\n").stdout
    for line in out.splitlines():
        if '"ok":false' in line:
            print("failed:", line[:300])


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    # Won: every pair of the first level, then the result with its bars filled.
    c = start(1, lang)
    for _ in range(20):
        c += [{"cmd": "move"}, {"cmd": "advance", "ms": 800}]
    run(c + [{"cmd": "advance", "ms": 7000}] + shot(f"{lang}_won"))
    # The clock runs out: the offer three seconds into its countdown, then the loss result.
    c = start(1, lang) + [{"cmd": "move"}, {"cmd": "advance", "ms": 156500},
                          {"cmd": "advance", "ms": 3000}] + shot(f"{lang}_revive_time")
    run(c + [{"cmd": "advance", "ms": 9000}] + shot(f"{lang}_lost"))
    # A bomb goes off on level 3.
    run(start(3, lang) + [{"cmd": "move"}, {"cmd": "advance", "ms": 100500},
                          {"cmd": "advance", "ms": 2000}] + shot(f"{lang}_revive_bomb"))
