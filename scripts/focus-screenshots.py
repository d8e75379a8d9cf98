#!/usr/bin/env python3
"""Screenshots of the keyboard and controller focus for review: the ring on a button of the
settings, the shop (on an item of its list), the themes (Tab alone, far down the list), the tasks
and the result window, the pause window opened by Start, and the board's cursor, at scale 1 and 2,
in the languages given (default English and Arabic). Only keys and controller
buttons move the focus; the windows are reached as a player does.

    scripts/focus-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import json
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "Arabic"]


def start(lang, lv=12):
    c = [{"cmd": "preset", "values": {"IsGuide": 1, "LLKMaxNum": lv, "MyDataCoinNum": 1230,
                                      "BomTipWnd": 1}},
         {"cmd": "seed", "value": 7, "generator": "both"}, {"cmd": "advance", "ms": 2500}]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    return c


def keys(*names):
    return [{"cmd": "key", "key": k} for k in names]


def pad(*buttons):
    return [{"cmd": "pad", "button": b} for b in buttons]


def shot(name):
    return [{"cmd": "advance", "ms": 100}] + shotkit.shot(OUT, name)


def run(cmds):
    for a in shotkit.run(EXE, cmds, report=False):
        if a.get("ok") is False and "no pair" not in a.get("error", ""):  # a board already cleared
            print("failed:", json.dumps(a)[:300])
        elif "focus" in a:
            print(a.get("focus"))


def won():
    c = [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2000}]
    for _ in range(40):
        c += [{"cmd": "move"}, {"cmd": "advance", "ms": 300}]
    return c + [{"cmd": "advance", "ms": 9000}]


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    # The settings: the first key shows the ring, then down to the language row.
    run(start(lang) + [{"cmd": "open", "window": "SettingWnd"}, {"cmd": "advance", "ms": 800}]
        + keys("down", "down") + shot(f"{lang}_settings"))
    # The shop: the d-pad down into its list.
    run(start(lang) + [{"cmd": "open", "window": "ShopWnd"}, {"cmd": "advance", "ms": 800}]
        + pad("dpdown", "dpdown", "dpdown") + shot(f"{lang}_shop"))
    # The result of a level won: the first key shows the ring on the video button, Tab takes it
    # to NEXT.
    run(start(lang) + won() + keys("next", "next") + shot(f"{lang}_result"))
    # The board's cursor, moved from the first tile.
    run(start(lang) + [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2000}]
        + keys("right", "right", "down") + shot(f"{lang}_board"))
    # The themes: Tab alone, down to an item that was out of view when the window opened.
    run(start(lang) + [{"cmd": "open", "window": "ThemeWnd"}, {"cmd": "advance", "ms": 800}]
        + keys(*["next"] * 22) + shot(f"{lang}_themes"))
    # The tasks: Tab to the third task's button.
    run(start(lang) + [{"cmd": "open", "window": "TaskWnd"}, {"cmd": "advance", "ms": 800}]
        + keys(*["next"] * 6) + shot(f"{lang}_tasks"))
    # Start pauses the level; the d-pad moves the ring in the pause window.
    run(start(lang) + [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2000}]
        + pad("start") + [{"cmd": "advance", "ms": 800}] + pad("dpdown", "dpdown")
        + shot(f"{lang}_pause"))
