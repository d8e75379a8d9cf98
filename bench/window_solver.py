"""Plays a tile-matching board by looking at its window, as a player would: for program_bench.py's
side-by-side runs, so that both programs get the same clicks by the same means.

It reads the screen of an X display (ImageMagick's `import`), finds the board's grid from the light
faces of its tiles, tells the tiles apart by their pictures, finds two equal tiles a line of at most
two turns joins (through empty cells and the ring round the board) and clicks both with xdotool.
It knows nothing of either program beyond what their windows show.
"""

import os
import subprocess


class Screen:
    """One screenshot of an X display: RGB rows."""

    def __init__(self, display, source="root"):
        env = dict(os.environ, DISPLAY=display)
        # Eight bits a channel, whatever depth the tools keep pictures at.
        command = (["import", "-window", "root", "-depth", "8", "ppm:-"] if source == "root"
                   else ["convert", source, "-depth", "8", "ppm:-"])
        data = subprocess.run(command, env=env, capture_output=True, timeout=30,
                              check=True).stdout
        # P6, width height, maxval, then the pixels; the header's fields are split by whitespace.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        self.width = int(fields[1])
        self.height = int(fields[2])
        if int(fields[3]) != 255:
            raise RuntimeError("a screenshot of %s bits a channel" % fields[3])
        self.pixels = data[pos + 1:]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def face(self, x, y):
        """Whether the pixel looks like a tile's face: light and nearly grey."""
        r, g, b = self.rgb(x, y)
        lo = min(r, g, b)
        return lo >= 220 and max(r, g, b) - lo <= 25


def _runs(profile, threshold):
    """The [start, end) stretches where profile reaches threshold."""
    runs, start = [], None
    for i, v in enumerate(profile + [0]):
        if v >= threshold and start is None:
            start = i
        elif v < threshold and start is not None:
            runs.append((start, i))
            start = None
    return runs


def _regular(runs):
    """The longest stretch of runs of about the common width (a tile's face) at about the common
    pitch: slivers, and light things beside the board (buttons, a banner), drop out."""
    if not runs:
        return []
    widths = sorted(e - s for s, e in runs)
    typical = widths[len(widths) // 2]
    runs = [(s, e) for s, e in runs if abs((e - s) - typical) <= typical * 0.25]
    if len(runs) < 2:
        return runs
    pitches = sorted(b[0] - a[0] for a, b in zip(runs, runs[1:]))
    pitch = pitches[len(pitches) // 2]
    best, current = [], [runs[0]]
    for a, b in zip(runs, runs[1:]):
        if abs((b[0] - a[0]) - pitch) <= pitch * 0.15:
            current.append(b)
        else:
            best, current = max(best, current, key=len), [b]
    return max(best, current, key=len)


class Board:
    """The grid of a board on the screen, found from a screenshot of it full."""

    def __init__(self, screen, box):
        x0, y0, x1, y1 = box
        step = 2
        cols = [sum(screen.face(x, y) for y in range(y0, y1, step)) for x in range(x0, x1)]
        self.columns = [(s + x0, e + x0) for s, e in _regular(_runs(cols, max(cols) * 0.3))]
        if not self.columns:
            raise RuntimeError("no tiles seen in %s" % (box,))
        cx0, cx1 = self.columns[0][0], self.columns[-1][1]
        rows = [sum(screen.face(x, y) for x in range(cx0, cx1, step)) for y in range(y0, y1)]
        self.rows = [(s + y0, e + y0) for s, e in _regular(_runs(rows, max(rows) * 0.3))]
        if not self.rows:
            raise RuntimeError("no rows of tiles seen in %s" % (box,))

    def centre(self, col, row):
        (x0, x1), (y0, y1) = self.columns[col], self.rows[row]
        return (x0 + x1) // 2, (y0 + y1) // 2

    def read(self, screen):
        """Each cell's picture as a small signature, None where the cell is empty."""
        cells = {}
        for c, (x0, x1) in enumerate(self.columns):
            for r, (y0, y1) in enumerate(self.rows):
                w, h = x1 - x0, y1 - y0
                # The middle of the face: an outline or a mark of choice at its edge stays out.
                ix0, iy0 = x0 + w // 6, y0 + h // 6
                iw, ih = w - 2 * (w // 6), h - 2 * (h // 6)
                # The face's margin, inside its edge and outside the picture: a tile's light
                # face, or the board's background where the tile has gone.
                mx, my = max(2, w // 10), max(2, h // 10)
                margin = [(x, y0 + my) for x in range(x0 + mx, x1 - mx, 2)]
                margin += [(x, y1 - 1 - my) for x in range(x0 + mx, x1 - mx, 2)]
                margin += [(x0 + mx, y) for y in range(y0 + my, y1 - my, 2)]
                margin += [(x1 - 1 - mx, y) for y in range(y0 + my, y1 - my, 2)]
                faces = sum(screen.face(x, y) for x, y in margin)
                # The picture as the mean colour of each of 3 x 3 blocks and the share of its
                # pixels in each of 4 x 4 x 4 colour bins: the bins do not care where a pixel
                # falls, so a picture drawn a pixel aside still matches itself.
                n, levels = 3, 4
                sig = []
                hist = [0] * (levels ** 3)
                for gy in range(n):
                    for gx in range(n):
                        acc = [0, 0, 0]
                        count = 0
                        for sy in range(iy0 + gy * ih // n, iy0 + (gy + 1) * ih // n):
                            for sx in range(ix0 + gx * iw // n, ix0 + (gx + 1) * iw // n):
                                r8, g8, b8 = screen.rgb(sx, sy)
                                acc[0] += r8
                                acc[1] += g8
                                acc[2] += b8
                                count += 1
                                hist[((r8 * levels >> 8) * levels + (g8 * levels >> 8)) * levels +
                                     (b8 * levels >> 8)] += 1
                        sig.extend(v / max(1, count) for v in acc)
                total = max(1, sum(hist))
                picture = (sig, [100.0 * v / total for v in hist])
                cells[(c, r)] = picture if faces >= len(margin) * 0.2 else None
        return cells


def kinds(cells, tolerance):
    """Cells grouped by picture: tiles whose pictures differ by at most tolerance (the mean
    difference of the blocks' colours plus the difference of the bins' shares in percent) are
    alike, and so is a tile alike to a tile alike (the same picture drawn at another fraction of
    a pixel differs a little)."""
    items = [(cell, sig) for cell, sig in sorted(cells.items()) if sig is not None]
    parent = list(range(len(items)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for i in range(len(items)):
        for j in range(i + 1, len(items)):
            (a, ha), (b, hb) = items[i][1], items[j][1]
            blocks = sum(abs(x - y) for x, y in zip(a, b)) / len(a)
            if blocks + sum(abs(x - y) for x, y in zip(ha, hb)) <= tolerance:
                parent[root(i)] = root(j)
    groups = {}
    for i, (cell, _) in enumerate(items):
        groups.setdefault(root(i), []).append(cell)
    return list(groups.values())


def joined(a, b, filled, cols, rows):
    """Whether a line of at most two turns joins cells a and b through empty cells, the ring
    round the board included."""
    if a == b:
        return False
    dirs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    # Breadth-first over (cell, direction) by turns taken.
    frontier = [(a, d, 0) for d in range(4)]
    best = {}
    while frontier:
        nxt = []
        for (x, y), d, turns in frontier:
            dx, dy = dirs[d]
            cx, cy = x + dx, y + dy
            while -1 <= cx <= cols and -1 <= cy <= rows:
                if (cx, cy) == b:
                    return True
                if (cx, cy) in filled:
                    break
                key = ((cx, cy), d)
                if best.get(key, 99) <= turns:
                    cx, cy = cx + dx, cy + dy
                    continue
                best[key] = turns
                if turns < 2:
                    for nd in range(4):
                        if nd != d and dirs[nd] != (-dx, -dy):
                            nxt.append(((cx, cy), nd, turns + 1))
                cx, cy = cx + dx, cy + dy
        frontier = nxt
    return False


def find_pair(board, cells, tolerance):
    """Two equal tiles a line joins, as cells, or None."""
    filled = {cell for cell, sig in cells.items() if sig is not None}
    cols, rows = len(board.columns), len(board.rows)
    for group in kinds(cells, tolerance):
        for i in range(len(group)):
            for j in range(i + 1, len(group)):
                if joined(group[i], group[j], filled, cols, rows):
                    return group[i], group[j]
    return None


def click(display, x, y):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, timeout=10,
                   check=True)
