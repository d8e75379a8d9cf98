#!/usr/bin/env python3
"""Screenshots of the board screen for review: mid-link, mid-shift, a hint, mid-bomb and the
level-cleared moment on the three board sizes, at scale 1 and 2, in the languages given
(default English, Arabic and ChineseSimplified).

    scripts/board-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...] [--high-contrast]

--high-contrast shoots them in the high-contrast look (the accessibility option).
"""
import os
import sys

import shotkit

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
CONTRAST = "--high-contrast" in sys.argv[1:]
EXE, OUT = ARGS[0], ARGS[1]
LANGS = ARGS[2:] or ["English", "Arabic", "ChineseSimplified"]
# Per size class: a level that shifts its tiles, a level with a bomb tile, a level to clear.
LEVELS = {0: (2, 3, 1), 1: (6, 35, 6), 2: (21, 27, 21)}
PAIRS = {0: 20, 1: 30, 2: 42}


def start(lv, lang):
    return shotkit.start_level(lv, lang, {"AccessContrast": 1} if CONTRAST else None, seed=3)


def shot(name):
    return shotkit.shot(OUT, name)


def run(cmds):
    shotkit.run(EXE, cmds)


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    for size, (shift, bomb, clear) in LEVELS.items():
        tag = f"{lang}_{size}"
        c = start(shift, lang) + [{"cmd": "move"}, {"cmd": "advance", "ms": 120}] + shot(f"{tag}_link")
        c += [{"cmd": "advance", "ms": 480}] + shot(f"{tag}_shift")
        c += [{"cmd": "advance", "ms": 1000}, {"cmd": "tap", "path": "GameWnd/tipbtn"},
              {"cmd": "advance", "ms": 300}] + shot(f"{tag}_hint")
        run(c)
        # The bomb tile down to its last seconds, then the bomb tool going off.
        c = start(bomb, lang) + [{"cmd": "move"}, {"cmd": "advance", "ms": 94800},
                                 {"cmd": "tap", "path": "GameWnd/bomBtn"},
                                 {"cmd": "advance", "ms": 100}] + shot(f"{tag}_bomb")
        run(c)
        c = start(clear, lang)
        for _ in range(PAIRS[size]):
            c += [{"cmd": "move"}, {"cmd": "advance", "ms": 1800}]
        run(c + [{"cmd": "advance", "ms": 600}] + shot(f"{tag}_clear"))
