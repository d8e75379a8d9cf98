#!/usr/bin/env python3
"""Screenshots of the theme windows for review: the theme list at level 12, the tip when a fourth
theme would be switched off, the purchase dialog and the unlock notice, at scale 1 and 2, in the
languages given (default all ten), with an overview sheet per language (ImageMagick montage).

    scripts/theme-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import json
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "ChineseSimplified", "ChineseTraditional", "Russian", "French",
                         "Spanish", "Japanese", "Arabic", "Korean", "Portuguese"]
# Only the first three free themes in use (the locked ones are marked on, as they are at first).
THREE_ON = json.dumps({"target": [1, 1, 1, 0, 0, 0] + [1] * 17}, separators=(",", ":"))
SHOTS = ["themes", "tip", "buy", "unlock"]


def shot(lang, name):
    return shotkit.shot(OUT, f"{lang}_{name}")


def start(lang, values):
    c = [{"cmd": "preset", "values": dict({"IsGuide": 1, "LLKMaxNum": 12, "MyDataCoinNum": 1230},
                                          **values)},
         {"cmd": "seed", "value": 3, "generator": "both"}, {"cmd": "advance", "ms": 2000}]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    return c + [{"cmd": "tap", "path": "MainWnd/imgBtn"}, {"cmd": "advance", "ms": 800}]


def run(cmds):
    shotkit.run(EXE, cmds)


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    run(start(lang, {}) + shot(lang, "themes")
        + [{"cmd": "tap", "path": "ThemeWnd/list/theme7"}, {"cmd": "advance", "ms": 800}]
        + shot(lang, "buy"))
    run(start(lang, {"LvClose": THREE_ON}) + [{"cmd": "tap", "path": "ThemeWnd/list/theme0"},
                                               {"cmd": "advance", "ms": 400}] + shot(lang, "tip"))
    run([{"cmd": "advance", "ms": 2000}]
        + ([{"cmd": "language", "value": lang}] if lang != "English" else [])
        + [{"cmd": "preview", "component": "UnlockWnd", "language": lang},
         {"cmd": "advance", "ms": 100}] + shot(lang, "unlock"))
    shotkit.sheet([os.path.join(OUT, f"{lang}_{n}_s1.png") for n in SHOTS],
                  os.path.join(OUT, f"sheet_{lang}.png"))
