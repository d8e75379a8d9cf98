#!/usr/bin/env python3
"""Screenshots of the keyboard and gamepad cursor on the board for review: the cursor on a tile
next to a chosen one, on a thinned-out board after a few pairs, and on the large board, at scale
1 and 2, in the languages given (default English, Arabic, ChineseSimplified, Japanese, Russian).

    scripts/cursor-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "Arabic", "ChineseSimplified", "Japanese", "Russian"]


def start(lv, lang):
    return shotkit.start_level(lv, lang, seed=3)


def keys(*names):
    return [{"cmd": "key", "key": k} for k in names]


def shot(name):
    return [{"cmd": "advance", "ms": 300}] + shotkit.shot(OUT, name)


def run(cmds):
    shotkit.run(EXE, cmds)


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    run(start(1, lang) + keys("right", "right", "down", "accept", "right")
        + shot(f"cursor_chosen_{lang}"))
    thinned = start(1, lang)
    for _ in range(12):
        thinned += [{"cmd": "move"}, {"cmd": "advance", "ms": 800}]
    run(thinned + keys("down", "down", "right", "down") + shot(f"cursor_thinned_{lang}"))
    run(start(21, lang) + keys("down", "down", "down", "right", "right") + shot(f"cursor_large_{lang}"))
