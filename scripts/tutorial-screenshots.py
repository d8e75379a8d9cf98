#!/usr/bin/env python3
"""Screenshots of the guided first run for review: each tutorial board mid-way (the finger
pointing, the slow link with its numbered corners and YES mark, the forbidden link with its NO
marks, PLAY NOW), at scale 1 and 2, in the languages given (default all ten), and an overview
sheet per language (ImageMagick's montage, when it is installed).

    scripts/tutorial-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "ChineseSimplified", "ChineseTraditional", "Russian", "French",
                         "Spanish", "Japanese", "Arabic", "Korean", "Portuguese"]
MOMENTS = ["b1_finger", "b1_yes", "b2_corners", "b3_no", "b3_playnow"]


def shot(tag, name):
    return shotkit.shot(OUT, f"{tag}_{name}")


def tap_tile(x, y):
    return {"cmd": "tap_tile", "x": x, "y": y}


def advance(ms):
    return {"cmd": "advance", "ms": ms}


def session(lang):
    tag = lang
    c = [{"cmd": "seed", "value": 3, "generator": "both"}, advance(2000)]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    # The tiles fly in for up to 1.7 s; the finger shows 0.75 s after the board is drawn.
    c += [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, advance(2000)]
    # Board 1: the finger on the first tile of the pair, then the straight link and its YES.
    c += shot(tag, "b1_finger")
    c += [tap_tile(3, 6), tap_tile(5, 6), advance(1150)] + shot(tag, "b1_yes")
    # Board 2 (drawn 1.5 s after the link): the link with two corners, both circles and the YES between them.
    c += [advance(2000), tap_tile(2, 6), tap_tile(5, 6), advance(2300)] + shot(tag, "b2_corners")
    # Board 3: the three-turn link with its NO marks, then PLAY NOW.
    c += [advance(2000), tap_tile(4, 6), tap_tile(3, 7), advance(2700)] + shot(tag, "b3_no")
    c += [advance(1400)] + shot(tag, "b3_playnow")
    return c


def run(cmds):
    shotkit.run(EXE, cmds)


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    run(session(lang))
    shotkit.sheet([os.path.join(OUT, f"{lang}_{m}_s1.png") for m in MOMENTS],
                  os.path.join(OUT, f"sheet_{lang}.png"))
