#!/usr/bin/env python3
"""Screenshots of the pause, settings, language and exit windows for review, opened by taps in
the real program, at scale 1 and 2, in the languages given (default all ten), with one overview
sheet per language (ImageMagick's montage) at scale 1.

    scripts/settings-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...] [--high-contrast]

The settings window is also shot on its Accessibility page and its More options page;
--high-contrast shoots everything in the high-contrast look (the accessibility option).
"""
import os
import sys

import shotkit

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
CONTRAST = "--high-contrast" in sys.argv[1:]
EXE, OUT = ARGS[0], ARGS[1]
LANGS = ARGS[2:] or ["English", "ChineseSimplified", "ChineseTraditional", "Russian", "French",
                         "Spanish", "Japanese", "Arabic", "Korean", "Portuguese"]
WINDOWS = ["SettingWnd", "SettingWnd_access", "SettingWnd_more", "LanguageWnd", "PauseWnd", "PauseOff", "ExitWnd"]


def shot(name):
    return shotkit.shot(OUT, name)


def tap(path, ms=1200):
    return [{"cmd": "tap", "path": path}, {"cmd": "advance", "ms": ms}]


def script(lang):
    c = [{"cmd": "preset", "values": {"IsGuide": 1, "LLKMaxNum": 7, "MyDataCoinNum": 1230,
                                      "AccessContrast": 1 if CONTRAST else 0}},
         {"cmd": "seed", "value": 3, "generator": "both"}, {"cmd": "advance", "ms": 2000},
         {"cmd": "language", "value": lang}]
    c += tap("MainWnd/SettingBtn") + shot(f"{lang}_SettingWnd")
    c += tap("SettingWnd/lgeBtn") + shot(f"{lang}_LanguageWnd")
    c += tap("LanguageWnd/close_btn", 1500) + tap("SettingWnd/accessBtn", 400)
    c += shot(f"{lang}_SettingWnd_access") + tap("SettingWnd/moreBtn", 400)
    c += shot(f"{lang}_SettingWnd_more") + tap("SettingWnd/close_btn")
    # The big banner takes a moment to load: the pause and exit windows are shot with it.
    c += tap("MainWnd/LoginBtn", 2200) + tap("GameWnd/pauseBtn", 3000) + shot(f"{lang}_PauseWnd")
    c += tap("PauseWnd/SoundBtn", 0) + tap("PauseWnd/MusicBtn", 300) + shot(f"{lang}_PauseOff")
    c += tap("PauseWnd/homeBtn", 1500) + tap("MainWnd/exitBtn", 3000) + shot(f"{lang}_ExitWnd")
    return c


def run(cmds):
    shotkit.run(EXE, cmds, "--config", "native.network=online")


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    run(script(lang))
    shotkit.sheet([os.path.join(OUT, f"{lang}_{w}_s1.png") for w in WINDOWS],
                  os.path.join(OUT, f"sheet_{lang}.png"))
