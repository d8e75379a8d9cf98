#!/usr/bin/env python3
"""Screenshots of the shop, the online gift, the rating request, the bomb explanation and the help
panel, each opened the way a player meets it (the rating request, which only a finished level
opens, as its component), at scale 1 and 2, in the languages given (default all ten), with an
overview sheet per language made by ImageMagick's montage.

    scripts/small-windows-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "ChineseSimplified", "ChineseTraditional", "Russian", "French",
                         "Spanish", "Japanese", "Arabic", "Korean", "Portuguese"]
WINDOWS = ["ShopWnd", "OnlineRewradWnd", "GoodWnd", "BomTipWnd", "TipsWnd"]


def start(lang, lv=1, values=None):
    # The bomb explanation is one of the windows shot here: not marked as seen.
    v = {"LLKMaxNum": lv, "BomTipWnd": 0}
    v.update(values or {})
    return shotkit.home(lang, v, seed=3) + [{"cmd": "advance", "ms": 500}]


def shot(name):
    return shotkit.shot(OUT, name)


def run(cmds):
    shotkit.run(EXE, cmds)


def log():
    return [{"cmd": "log"}]


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    # The shop from the home screen's coin display.
    run(start(lang) + [{"cmd": "tap", "path": "MainWnd/CoinBtn"}, {"cmd": "advance", "ms": 800}]
        + shot(f"{lang}_ShopWnd") + log())
    # The online gift once the home screen's button is ready.
    run(start(lang) + [{"cmd": "advance", "ms": 900500},
                       {"cmd": "tap", "path": "MainWnd/libaoBtn"}, {"cmd": "advance", "ms": 800}]
        + shot(f"{lang}_OnlineRewradWnd") + log())
    run(start(lang) + [{"cmd": "preview", "component": "GoodWnd", "language": lang},
                       {"cmd": "advance", "ms": 100}] + shot(f"{lang}_GoodWnd") + log())
    # Level 3 arms a bomb tile: the explanation opens over the board the first time.
    run(start(lang, 3) + [{"cmd": "tap", "path": "MainWnd/LoginBtn"},
                          {"cmd": "advance", "ms": 2500}] + shot(f"{lang}_BomTipWnd") + log())
    run(start(lang) + [{"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2200},
                       {"cmd": "tap", "path": "GameWnd/wenhaoBtn"}, {"cmd": "advance", "ms": 800}]
        + shot(f"{lang}_TipsWnd") + log())
    shotkit.sheet([os.path.join(OUT, f"{lang}_{w}_s1.png") for w in WINDOWS],
                  os.path.join(OUT, f"sheet_{lang}.png"))
