#!/usr/bin/env python3
"""The look checks over every window of the tour (windowtour.py), in the languages given (all ten
by default): they read the laid-out tree the automation answers, no pictures.

Text fits: every text shown keeps its laid-out ink (the glyphs' extent, as the `tree` command's
`ink` gives it) inside its own box; on a button its ink is inside the button's face (its `face`
and `lip` shapes) with a margin of 6 % of the face's height on every side, or, for a caption
under the face, clear of the face by that margin; on a badge (a small plate behind the text) it
is inside the plate by the same margin; and it overlaps no sibling icon, button or text.

    scripts/look-check.py BUILD/pelmora [LANGUAGE ...] [--jobs N] [--text-scale 100|125|150]

--text-scale runs the tour with the player's larger text (the accessibility option) at that size.

Prints one line per fault and ends with status 1 when there is any.
"""
import argparse
import concurrent.futures
import sys

import shotkit
from windowtour import ALL, sessions

MARGIN = 0.06  # of the face's height, on each side
SLACK = 0.5  # design pixels of rounding in the tree's rectangles


def inside(a, b, m=0.0):
    return (a[0] >= b[0] + m - SLACK and a[1] >= b[1] + m - SLACK
            and a[0] + a[2] <= b[0] + b[2] - m + SLACK and a[1] + a[3] <= b[1] + b[3] - m + SLACK)


def meets(a, b, m=0.0):
    return (a[0] < b[0] + b[2] + m - SLACK and b[0] - m + SLACK < a[0] + a[2]
            and a[1] < b[1] + b[3] + m - SLACK and b[1] - m + SLACK < a[1] + a[3])


def union(rects):
    x0 = min(r[0] for r in rects)
    y0 = min(r[1] for r in rects)
    x1 = max(r[0] + r[2] for r in rects)
    y1 = max(r[1] + r[3] for r in rects)
    return [x0, y0, x1 - x0, y1 - y0]


def centre(r):
    return (r[0] + r[2] / 2, r[1] + r[3] / 2)


def holds(r, p):
    return r[0] <= p[0] <= r[0] + r[2] and r[1] <= p[1] <= r[1] + r[3]


def area(r):
    return r[2] * r[3]


def shown(n):
    return n.get("visible", False) and n.get("alpha", 1) > 0.05


def face_of(button):
    parts = [c["global"] for c in button.get("children", [])
             if shown(c) and c.get("name") in ("face", "lip")]
    return union(parts) if parts else button["global"]


def overlap(a, b):
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(0.0, w) * max(0.0, h)


# Shapes of a button's own look, never a badge of its text.
BUTTON_LOOK = {"face", "lip", "shine", "shadow"}


def check_text(n, parent, button, faults):
    ink = n["ink"]
    text = n.get("text", "").replace("\n", " ")[:40]
    say = lambda what: faults.append(f"{n['path']} \"{text}\": {what}")
    # The glyphs against their own box; the outline may spill over its edge, as it is drawn.
    o = n.get("outline", 0)
    glyphs = [ink[0] + o, ink[1] + o, ink[2] - 2 * o, ink[3] - 2 * o]
    if not inside(glyphs, n["global"]):
        say(f"ink {fmt(glyphs)} runs out of its box {fmt(n['global'])}")
    mid = centre(ink)
    siblings = [c for c in parent.get("children", []) if c is not n and shown(c)]
    # A badge: a small shape behind the text, the one that covers most of it.
    plates = [c["global"] for c in siblings
              if c.get("type") == "graph" and c.get("name") not in BUTTON_LOOK
              and holds(c["global"], mid) and area(c["global"]) <= 10 * max(1.0, area(ink))
              and c["global"][3] <= 2.5 * ink[3]]
    if plates:
        plate = max(plates, key=lambda r: (overlap(r, ink), -area(r)))
        if not inside(ink, plate, MARGIN * plate[3]):
            say(f"ink {fmt(ink)} is not inside its badge {fmt(plate)} with a margin")
    elif button is not None:
        face = face_of(button)
        m = MARGIN * face[3]
        if holds(face, mid):
            if not inside(ink, face, m):
                say(f"ink {fmt(ink)} is not inside the face {fmt(face)} of {button['path']} "
                    f"with a margin of {m:.1f}")
        elif meets(ink, face, m):
            say(f"ink {fmt(ink)} touches the face {fmt(face)} of {button['path']}")
    for s in siblings:
        kind = s.get("type")
        if kind == "text" and "ink" in s and s.get("text", "").strip():
            if meets(ink, s["ink"]):
                say(f"ink overlaps the text of {s['path']}")
        elif kind in ("button", "loader") and meets(ink, s["global"]) \
                and not inside(ink, s["global"]):
            say(f"ink {fmt(ink)} overlaps {s['path']} {fmt(s['global'])}")


def fmt(r):
    return "[" + ", ".join(f"{v:g}" for v in (round(x, 1) for x in r)) + "]"


def walk(n, parent, button, faults):
    if not shown(n):
        return
    if "ink" in n and n.get("text", "").strip() and parent is not None:
        check_text(n, parent, button, faults)
    inner = n if n.get("type") == "button" else button
    for c in n.get("children", []):
        walk(c, n, inner, faults)


def tour(exe, lang, text_scale=100):
    """Every window of the tour in one language: {(window, fault)} in the order met."""
    found = {}
    for session in sessions(lang):
        cmds, names = [], {}
        for c in session:
            if c.get("cmd") == "preset" and text_scale != 100:
                c = {**c, "values": {**c["values"], "AccessText": text_scale}}
            if "shot" in c:
                names[len(names) + 1000] = c["shot"]
                cmds.append({"cmd": "tree", "id": len(names) + 999})
            else:
                cmds.append(c)
        for a in shotkit.run(exe, cmds, "--config", "native.network=online", report=False):
            if a.get("id") in names and "tree" in a:
                faults = []
                walk(a["tree"], None, None, faults)
                for f in faults:
                    found.setdefault(f, names[a["id"]])
    return [(w, f) for f, w in found.items()]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("exe")
    p.add_argument("languages", nargs="*")
    p.add_argument("--jobs", type=int, default=1)
    p.add_argument("--text-scale", type=int, default=100, choices=(100, 125, 150))
    a = p.parse_args()
    langs = a.languages or ALL
    total = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for lang, faults in zip(langs, pool.map(lambda l: tour(a.exe, l, a.text_scale), langs)):
            for window, fault in faults:
                print(f"{lang} {window}: {fault}")
            total += len(faults)
    at = f" at {a.text_scale} % text" if a.text_scale != 100 else ""
    print(f"{total} faults in {len(langs)} languages{at}")
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
