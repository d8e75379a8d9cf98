#!/usr/bin/env python3
"""Screenshots of every window of the game, reached the way a player reaches it (the tour of
windowtour.py), for the review of the whole look. Each is written at scale 1 (the dense ones also at
scale 2) into OUT_DIR/TAG/, and one overview sheet per language, OUT_DIR/sheet_TAG.png, is made
with ImageMagick's montage when it is installed.

    scripts/all-windows-screenshots.py BUILD/pelmora OUT_DIR [--notch N] [--text-scale S] [--jobs N]
                                       [LANGUAGE ...]

Without languages all ten are shot. --notch N makes the desktop report a notch of N screen pixels
(the tag then ends in _notchN); --text-scale 125 or 150 shoots with the player's larger text (the
tag then ends in _textS).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess

import shotkit
from windowtour import ALL, sessions

DENSE = {"MainWnd", "GameWnd", "GameOverWnd_won", "ShopWnd", "SettingWnd", "SettingWnd_access", "SettingWnd_more",
         "ThemeWnd", "TaskWnd_daily", "TaskWnd_goals", "TaskWnd_achievements", "GamesLeaderboard"}


def expand(cmds, folder, text_scale=100):
    out = []
    for c in cmds:
        if c.get("cmd") == "preset" and text_scale != 100:
            c = {**c, "values": {**c["values"], "AccessText": text_scale}}
        if "shot" in c:
            scales = (1, 2) if c["shot"] in DENSE else (1,)
            out += [{"cmd": "screenshot", "scale": k,
                     "file": os.path.join(folder, f"{c['shot']}_s{k}.png")} for k in scales]
        else:
            out.append(c)
    return out


def text_tag(scale):
    return f"_text{scale}" if scale != 100 else ""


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
    p.add_argument("--text-scale", type=int, default=100, choices=(100, 125, 150))
    a = p.parse_args()
    langs = a.languages or ALL
    jobs = []
    for lang in langs:
        tag = lang + (f"_notch{a.notch}" if a.notch else "") + text_tag(a.text_scale)
        folder = os.path.join(a.out, tag)
        os.makedirs(folder, exist_ok=True)
        jobs += [(tag, folder, expand(c, folder, a.text_scale)) for c in sessions(lang)]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for tag, errors in zip([j[0] for j in jobs],
                               pool.map(lambda j: run(a.exe, j[2], a.notch), jobs)):
            for e in errors:
                print(tag, "failed:", e)
    if not shutil.which("montage"):
        return
    for lang in langs:
        tag = lang + (f"_notch{a.notch}" if a.notch else "") + text_tag(a.text_scale)
        folder = os.path.join(a.out, tag)
        files = sorted(f for f in os.listdir(folder) if f.endswith("_s1.png"))
        args = ["montage"]
        for f in files:
            args += ["-label", f[:-7], os.path.join(folder, f)]
        subprocess.run(args + ["-tile", "8x", "-geometry", "320x568+6+6", "-background", "#20242c",
                               "-fill", "white", "-pointsize", "18", "-title", tag,
                               os.path.join(a.out, f"sheet_{tag}.png")], check=False)


main()
