#!/usr/bin/env python3
"""Screenshots of the end of a level for review: the result window after a win (the reward bars
filled) and after a final loss, and the revive offer mid-countdown after the clock ran out and
after a bomb went off, at scale 1 and 2, in the languages given (default English, Arabic,
ChineseSimplified, Japanese and Russian).

    scripts/result-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "Arabic", "ChineseSimplified", "Japanese", "Russian"]


def start(lv, lang):
    return shotkit.start_level(lv, lang)


def shot(name):
    return shotkit.shot(OUT, name)


def run(cmds):
    shotkit.run(EXE, cmds, "--config", "native.network=online")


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
