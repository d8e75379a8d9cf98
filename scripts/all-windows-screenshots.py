#!/usr/bin/env python3
"""Screenshots of every window of the game, reached the way a player reaches it, for the review of
the whole look: the home screen with its bottom banner, the board mid-play, the tutorial, the
result won and lost, the revive offer, the shop, settings, language, pause (with the big banner),
exit, the themes, the purchase dialog, the unlock notice, the task pages, the task toast, the
online gift, the rating request, the bomb and help panels, the video and the interstitial, and the
games service's leaderboard and achievements. Each is written at scale 1 (the dense ones also at
scale 2) into OUT_DIR/TAG/, and one overview sheet per language, OUT_DIR/sheet_TAG.png, is made
with ImageMagick's montage when it is installed.

    scripts/all-windows-screenshots.py BUILD/pelmora OUT_DIR [--notch N] [--jobs N] [LANGUAGE ...]

Without languages all ten are shot. --notch N makes the desktop report a notch of N screen pixels
(the tag then ends in _notchN).
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import shutil
import subprocess

import shotkit

ALL = ["English", "ChineseSimplified", "ChineseTraditional", "Russian", "French", "Spanish",
       "Japanese", "Arabic", "Korean", "Portuguese"]
DENSE = {"MainWnd", "GameWnd", "GameOverWnd_won", "ShopWnd", "SettingWnd", "ThemeWnd",
         "TaskWnd_daily", "TaskWnd_goals", "TaskWnd_achievements", "GamesLeaderboard"}
TODAY = int(datetime.date.today().strftime("%Y%m%d"))
# Task number -> (count, claimed): some counting, some claimable, some claimed.
PROGRESS = {1: (2, False), 2: (1, True), 4: (3, False), 5: (1230, False), 101: (6, True),
            111: (6, False), 121: (4, False), 201: (1, False), 281: (320, False),
            361: (5, False), 441: (5, True), 442: (12, False), 681: (3, False),
            771: (6, False), 1011: (2, False)}


def task_value(progress):
    keys = sorted(progress)
    values = [{"_ID": 0, "_Parms": progress[k][0], "_Sum": 0, "_Claimed": progress[k][1],
               "_Time": TODAY} for k in keys]
    return json.dumps({"keys": keys, "values": values}, separators=(",", ":"))


def adv(ms):
    return {"cmd": "advance", "ms": ms}


def tap(path, ms=800):
    return [{"cmd": "tap", "path": path}, adv(ms)]


def start(lang, lv=6, values=None, guide=True):
    v = {"LLKMaxNum": lv, "MyDataCoinNum": 1230, "Tip_Num": 2, "Task": task_value(PROGRESS)}
    if guide:
        v["IsGuide"] = 1
    v.update(values or {})
    c = [{"cmd": "preset", "values": v}, {"cmd": "seed", "value": 3, "generator": "both"},
         adv(2500)]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    return c


def play(lang, lv=6, values=None):
    return start(lang, lv, values) + tap("MainWnd/LoginBtn", 2200)


def sessions(lang):
    """(names shot, commands) per run; a command {"shot": NAME} stands for the screenshots."""
    s = []
    s.append(start(lang) + [adv(1500), {"shot": "MainWnd"}]
             + tap("MainWnd/CoinBtn") + [{"shot": "ShopWnd"}])
    s.append(play(lang) + [{"cmd": "move"}, adv(120), {"shot": "GameWnd"}]
             + tap("GameWnd/wenhaoBtn") + [{"shot": "TipsWnd"}]
             + tap("TipsWnd/close_btn", 1200) + tap("GameWnd/pauseBtn", 3000)
             + [{"shot": "PauseWnd"}] + tap("PauseWnd/homeBtn", 1500)
             + tap("MainWnd/exitBtn", 3000) + [{"shot": "ExitWnd"}])
    # The tutorial: the finger on the first board, then the third board's forbidden link.
    s.append(start(lang, 1, guide=False) + tap("MainWnd/LoginBtn", 2000)
             + [{"shot": "Tutorial_finger"}, {"cmd": "tap_tile", "x": 3, "y": 6},
                {"cmd": "tap_tile", "x": 5, "y": 6}, adv(3150),
                {"cmd": "tap_tile", "x": 2, "y": 6}, {"cmd": "tap_tile", "x": 5, "y": 6},
                adv(4300), {"cmd": "tap_tile", "x": 4, "y": 6},
                {"cmd": "tap_tile", "x": 3, "y": 7}, adv(4100), {"shot": "Tutorial_playnow"}])
    won = start(lang, 1) + tap("MainWnd/LoginBtn", 2200)
    for _ in range(20):
        won += [{"cmd": "move"}, adv(800)]
    s.append(won + [adv(7000), {"shot": "GameOverWnd_won"}])
    s.append(play(lang, 1) + [{"cmd": "move"}, adv(151000), {"shot": "ContinueWnd"}, adv(9000),
                              {"shot": "GameOverWnd_lost"}])
    s.append(play(lang, 3) + [adv(300), {"shot": "BomTipWnd"}])
    s.append(start(lang) + tap("MainWnd/SettingBtn", 1200) + [{"shot": "SettingWnd"}]
             + tap("SettingWnd/lgeBtn", 1200) + [{"shot": "LanguageWnd"}])
    s.append(start(lang, 12) + tap("MainWnd/imgBtn") + [{"shot": "ThemeWnd"}]
             + tap("ThemeWnd/list/theme7") + [{"shot": "HandleUnlockWnd"}])
    s.append(start(lang) + [{"cmd": "preview", "component": "UnlockWnd", "language": lang},
                            adv(100), {"shot": "UnlockWnd"}])
    s.append(start(lang) + [{"cmd": "preview", "component": "GoodWnd", "language": lang},
                            adv(100), {"shot": "GoodWnd"}])
    s.append(start(lang) + tap("MainWnd/taskBtn") + [{"shot": "TaskWnd_daily"}]
             + tap("TaskWnd/dipanel/tab0", 300) + [{"shot": "TaskWnd_goals"}]
             + tap("TaskWnd/dipanel/tab2", 300) + [{"shot": "TaskWnd_achievements"}])
    toast = {**PROGRESS, 4: (2, False), 361: (0, False)}
    s.append(play(lang, 6, {"Task": task_value(toast)}) + tap("GameWnd/tipbtn", 700)
             + [{"shot": "TipWnd"}])
    s.append(start(lang) + [adv(900000)] + tap("MainWnd/libaoBtn") + [{"shot": "OnlineRewradWnd"}])
    s.append(start(lang) + [{"cmd": "ad_request", "kind": "video"}, adv(5000),
                            {"shot": "AdVideo"}, {"cmd": "ad_close"}, adv(500),
                            {"cmd": "ad_request", "kind": "interstitial"}, adv(1000),
                            {"shot": "AdInterstitial"}])
    s.append(start(lang) + [adv(3000)] + tap("MainWnd/phbBtn", 1000)
             + [{"shot": "GamesLeaderboard"}, {"cmd": "games_screen", "show": "achievements"},
                adv(600), {"shot": "GamesAchievements"}])
    return s


def expand(cmds, folder):
    out = []
    for c in cmds:
        if "shot" in c:
            scales = (1, 2) if c["shot"] in DENSE else (1,)
            out += [{"cmd": "screenshot", "scale": k,
                     "file": os.path.join(folder, f"{c['shot']}_s{k}.png")} for k in scales]
        else:
            out.append(c)
    return out


def run(exe, cmds, notch):
    args = ["--config", "native.network=online"]
    if notch:
        args += ["--config", f"native.notch_height={notch}"]
    answers = shotkit.run(exe, cmds, *args, report=False)
    return [json.dumps(a)[:300] for a in answers if a.get("ok") is False]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("exe")
    p.add_argument("out")
    p.add_argument("languages", nargs="*")
    p.add_argument("--notch", type=int, default=0)
    p.add_argument("--jobs", type=int, default=4)
    a = p.parse_args()
    langs = a.languages or ALL
    jobs = []
    for lang in langs:
        tag = lang + (f"_notch{a.notch}" if a.notch else "")
        folder = os.path.join(a.out, tag)
        os.makedirs(folder, exist_ok=True)
        jobs += [(tag, folder, expand(c, folder)) for c in sessions(lang)]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for tag, errors in zip([j[0] for j in jobs],
                               pool.map(lambda j: run(a.exe, j[2], a.notch), jobs)):
            for e in errors:
                print(tag, "failed:", e)
    if not shutil.which("montage"):
        return
    for lang in langs:
        tag = lang + (f"_notch{a.notch}" if a.notch else "")
        folder = os.path.join(a.out, tag)
        files = sorted(f for f in os.listdir(folder) if f.endswith("_s1.png"))
        args = ["montage"]
        for f in files:
            args += ["-label", f[:-7], os.path.join(folder, f)]
        subprocess.run(args + ["-tile", "8x", "-geometry", "320x568+6+6", "-background", "#20242c",
                               "-fill", "white", "-pointsize", "18", "-title", tag,
                               os.path.join(a.out, f"sheet_{tag}.png")], check=False)


main()
