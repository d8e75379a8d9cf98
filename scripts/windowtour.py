"""A tour of every window of the game, reached the way a player reaches it: the home screen with
its bottom banner, the board mid-play, the tutorial, the result won and lost, the revive offer, the
shop, settings, language, pause (with the big banner), exit, the themes, the purchase dialog, the
unlock notice, the task pages, the task toast, the online gift, the rating request, the bomb and
help panels, the video and the interstitial, and the games service's leaderboard and achievements.

sessions(LANGUAGE) gives the automation lines of each headless session of the tour; a line
{"shot": NAME} marks the moment window NAME is to be looked at (screenshots, the look checks).
"""
import datetime
import json

import shotkit

ALL = shotkit.LANGUAGES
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
    # The accessibility page, with every option away from its default.
    s.append(start(lang) + tap("MainWnd/SettingBtn", 1200) + tap("SettingWnd/accessBtn", 400)
             + tap("SettingWnd/motionBtn", 100) + tap("SettingWnd/clockBtn", 100)
             + tap("SettingWnd/clockBtn", 400) + [{"shot": "SettingWnd_access"}])
    # Its page of more options, also away from their defaults (high contrast among them).
    s.append(start(lang) + tap("MainWnd/SettingBtn", 1200) + tap("SettingWnd/accessBtn", 400)
             + tap("SettingWnd/moreBtn", 400) + tap("SettingWnd/musicVolume/downBtn", 100)
             + tap("SettingWnd/soundVolume/downBtn", 100) + tap("SettingWnd/contrastBtn", 100)
             # the last: with one-switch play on, a tap is the switch
             + tap("SettingWnd/switchBtn", 400) + [{"shot": "SettingWnd_more"}])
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


