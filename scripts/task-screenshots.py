#!/usr/bin/env python3
"""Screenshots of the task window for review: its goal, daily and achievement pages with tasks in
every state, the completion toast of a daily task and of an achievement over a level, and the
games service's leaderboard and achievement screens, at scale 1 and 2, in the languages given
(default English, Arabic, Japanese, Russian and ChineseSimplified).

    scripts/task-screenshots.py BUILD/pelmora OUT_DIR [LANGUAGE ...]
"""
import datetime
import json
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
LANGS = sys.argv[3:] or ["English", "Arabic", "Japanese", "Russian", "ChineseSimplified"]
TODAY = int(datetime.date.today().strftime("%Y%m%d"))

# Task number -> (count, claimed): some counting, some claimable, some claimed.
PROGRESS = {1: (2, False), 2: (1, True), 4: (3, False), 5: (1230, False),
            101: (6, True), 111: (6, False), 121: (4, False), 201: (1, False),
            281: (320, False), 361: (5, False), 441: (5, True), 442: (12, False),
            681: (3, False), 771: (6, False), 1011: (2, False)}


def task_value(progress):
    keys = sorted(progress)
    values = [{"_ID": 0, "_Parms": progress[k][0], "_Sum": 0, "_Claimed": progress[k][1],
               "_Time": TODAY} for k in keys]
    return json.dumps({"keys": keys, "values": values}, separators=(",", ":"))


def start(lang, progress, extra=None):
    values = {"IsGuide": 1, "LLKMaxNum": 6, "MyDataCoinNum": 1230, "Tip_Num": 2,
              "Task": task_value(progress)}
    values.update(extra or {})
    return shotkit.home(lang, values, seed=3)


def shot(name):
    return shotkit.shot(OUT, name)


def run(cmds):
    shotkit.run(EXE, cmds)


os.makedirs(OUT, exist_ok=True)
for lang in LANGS:
    # The three pages of the task window, opened from the home screen.
    c = start(lang, PROGRESS) + [{"cmd": "tap", "path": "MainWnd/taskBtn"},
                                 {"cmd": "advance", "ms": 800}] + shot(f"{lang}_daily")
    c += [{"cmd": "tap", "path": "TaskWnd/dipanel/tab0"}, {"cmd": "advance", "ms": 300}]
    c += shot(f"{lang}_goals")
    c += [{"cmd": "tap", "path": "TaskWnd/dipanel/tab2"}, {"cmd": "advance", "ms": 300}]
    c += shot(f"{lang}_achievements")
    # Claim all on the daily page: the coins on their way to the coin display.
    c += [{"cmd": "tap", "path": "TaskWnd/dipanel/tab1"}, {"cmd": "advance", "ms": 300},
          {"cmd": "tap", "path": "TaskWnd/dipanel/claimAllBtn"}, {"cmd": "advance", "ms": 600}]
    c += shot(f"{lang}_claim_all")
    run(c)
    # The toasts over a level: a hint completes the tools of the day, then the third hint of
    # the hint achievement's first step.
    daily = {**PROGRESS, 4: (2, False), 361: (0, False)}
    c = start(lang, daily) + [{"cmd": "tap", "path": "MainWnd/LoginBtn"},
                              {"cmd": "advance", "ms": 2200},
                              {"cmd": "tap", "path": "GameWnd/tipbtn"},
                              {"cmd": "advance", "ms": 700}] + shot(f"{lang}_toast_task")
    run(c)
    step = {**PROGRESS, 4: (0, False), 361: (4, False), 362: (4, False)}
    c = start(lang, step) + [{"cmd": "tap", "path": "MainWnd/LoginBtn"},
                             {"cmd": "advance", "ms": 2200},
                             {"cmd": "tap", "path": "GameWnd/tipbtn"},
                             {"cmd": "advance", "ms": 700}] + shot(f"{lang}_toast_achievement")
    run(c)
    # The games service's own screens, once signed in, with a few achievements on their way.
    c = start(lang, PROGRESS) + [{"cmd": "advance", "ms": 3000}]
    for kind, steps in (("USE_BOM", 3), ("USE_TIP", 1), ("COMPLETE_LV_I", 0)):
        r = {"cmd": "games_report", "achievement": kind}
        r.update({"percent": 100} if steps == 0 else {"steps": steps})
        c.append(r)
    # The home screen's leaderboard button posts the best level first: the player's row shows.
    c += [{"cmd": "tap", "path": "MainWnd/phbBtn"}, {"cmd": "advance", "ms": 1000}]
    c += shot(f"{lang}_leaderboard")
    c += [{"cmd": "games_screen", "show": "achievements"}, {"cmd": "advance", "ms": 600}]
    c += shot(f"{lang}_service_achievements")
    run(c)
