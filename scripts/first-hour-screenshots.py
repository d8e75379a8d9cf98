#!/usr/bin/env python3
"""Screenshots of a new player's first hour, taken as it is played with taps: the first real
level, a won result, the revive offer, a lost result, the home screen after a level, the gift,
the task list, the theme list after a purchase and the settings in Arabic; scale 1 and 2.

    scripts/first-hour-screenshots.py BUILD/pelmora OUT_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

EXE, OUT = sys.argv[1], sys.argv[2]
os.makedirs(OUT, exist_ok=True)


class Game:
    def __init__(self, data):
        self.p = subprocess.Popen([EXE, "--headless", "--data-dir", data, "--script", "-",
                                   "--config", "native.network=online"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def __call__(self, cmd, **members):
        members["cmd"] = cmd
        self.p.stdin.write(json.dumps(members) + "\n")
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())

    def adv(self, ms, step=16):
        return self("advance", ms=ms, step=step)

    def tap(self, path):
        return self("tap", path=path)

    def shown(self):
        return [w["name"] for w in self("windows")["windows"] if w["visible"] and not w["closing"]]

    def shot(self, name):
        for s in (1, 2):
            self("screenshot", file=os.path.join(OUT, f"{name}_s{s}.png"), scale=s)

    def notices(self):
        for w in ("BomTipWnd", "GoodWnd"):
            if w in self.shown():
                self.tap(w + "/close_btn")
                self.adv(800)

    def link_until(self, left):
        for _ in range(200):
            if self("board")["tiles"] <= left:
                return
            self.adv(300 if self("move")["ok"] else 1000)

    def win(self):
        self.notices()
        self.link_until(0)
        self.adv(6800)

    def next(self):
        self.tap("GameOverWnd/NextBtn")
        self.adv(3000)
        if self("ads")["overlay"]:
            self("ad_finish")
        self.adv(2500)
        self.notices()

    def time_out(self):
        self.notices()
        self("move")
        self.adv(self("board")["time_left"] + 200, 50)


g = Game(tempfile.mkdtemp(prefix="first-hour-shots-"))
g("seed", value=7, generator="both")
g.adv(2000)
g.tap("MainWnd/LoginBtn")
g.adv(500)
g.tap("GameWnd/SKIPBtn")
g.adv(2500)
g.shot("level1")
g.win()
g.shot("level1_won")
g.next()
for _ in range(4):
    g.win()
    g.next()
g.time_out()
g.adv(3000)
g.shot("level6_revive")
g.tap("ContinueWnd/continueBtn")
g.adv(100)
g("ad_finish")
g.adv(500)
g.win()
g.next()
g.time_out()
g.adv(11000)
g.shot("level7_lost")
g.next()
g.win()
g.next()
g.win()
g.tap("GameOverWnd/homeBtn")
g.adv(3000)
g.shot("home_level9")
for _ in range(900):
    if g("object", path="MainWnd/libaoBtn")["object"]["text"] == "00:00:00":
        break
    g.adv(1000, 100)
g.tap("MainWnd/libaoBtn")
g.adv(800)
g.shot("gift")
g.tap("OnlineRewradWnd/ClaimBtn")
g.adv(2500)
g.tap("MainWnd/taskBtn")
g.adv(800)
g.shot("tasks")
g.tap("TaskWnd/dipanel/list/task_3/ClaimBtn")
g.adv(2500)
g.shot("tasks_claimed")
g.tap("TaskWnd/dipanel/close_btn")
g.adv(800)
g.tap("MainWnd/imgBtn")
g.adv(800)
g.tap("ThemeWnd/list/theme5")
g.adv(800)
g.shot("theme_buy")
g.tap("HandleUnlockWnd/openbtn")
g.adv(800)
g.shot("theme_bought")
g.tap("ThemeWnd/close_btn")
g.adv(800)
g.tap("MainWnd/SettingBtn")
g.adv(800)
g.tap("SettingWnd/lgeBtn")
g.adv(800)
g.tap("LanguageWnd/panel/7")
g.adv(800)
g.shot("language_arabic")
g.tap("LanguageWnd/close_btn")
g.adv(1500)
g.shot("settings_arabic")
g("quit")
