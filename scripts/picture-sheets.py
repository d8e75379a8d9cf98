#!/usr/bin/env python3
"""A sheet of each tile picture set on the largest board (7 x 12, the smallest tiles), for
checking that the 21 pictures of a set can be told apart at a glance.

    scripts/picture-sheets.py BUILD/pelmora OUT_DIR [SET ...]

Each sheet is a saved board of level 21 resumed through the real program: rows 1-3 hold the
set's pictures 0-20 in order, left to right, and rows 4-12 repeat them, so every picture is seen
next to all the others. Sets are numbered from 1 to 23 (default: all); each sheet is written at
scale 1 and 2 as set_NN_s1.png and set_NN_s2.png.
"""
import json
import os
import sys

import shotkit

EXE, OUT = sys.argv[1], sys.argv[2]
SETS = [int(s) for s in sys.argv[3:]] or list(range(1, 24))


def sheet(big):
    tiles = []
    for k in range(84):
        x, y = k % 7 + 1, k // 7 + 1
        tiles.append({"_BigImgIndex": big, "_ImgIndex": k % 21, "X": x, "Y": y, "_BomTime": 0,
                      "_maxtime": 0})
    c = [{"cmd": "preset", "values": {"IsGuide": 1, "LLKMaxNum": 21, "BoxMaxTime": 300000,
                                      "BoxCurTime": 300000,
                                      "BoxData": json.dumps({"target": tiles})}},
         {"cmd": "advance", "ms": 2000}, {"cmd": "tap", "path": "MainWnd/LoginBtn"},
         {"cmd": "advance", "ms": 2200}]
    return c + shotkit.shot(OUT, "set_%02d" % big)


os.makedirs(OUT, exist_ok=True)
for big in SETS:
    shotkit.run(EXE, sheet(big))
