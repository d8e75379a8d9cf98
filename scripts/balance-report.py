#!/usr/bin/python3
"""The balance report: reads the tables pelmora-lab wrote and writes one self-contained HTML page
with its charts (matplotlib PNGs embedded as base64) and the key figures.

    build/ci/pelmora-lab --out lab-out
    scripts/balance-report.py lab-out            # writes lab-out/balance.html

Needs Debian's python3-matplotlib (apt-get install python3-matplotlib).
"""

import argparse
import base64
import csv
import html
import io
import statistics
import sys
from collections import defaultdict
from pathlib import Path

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("balance-report: needs Debian's matplotlib (apt-get install python3-matplotlib) and "
             "its python, /usr/bin/python3")

PROFILE_ORDER = ["perfect", "expert", "casual", "beginner"]


def read(path):
    if not path.exists():
        sys.exit(f"balance-report: {path} is missing; run pelmora-lab first")
    with path.open(newline="") as f:
        return list(csv.DictReader(f))


def num(row, key):
    return float(row[key])


def ordered(profiles):
    known = [p for p in PROFILE_ORDER if p in profiles]
    return known + sorted(p for p in profiles if p not in PROFILE_ORDER)


def mean(values):
    return statistics.fmean(values) if values else 0.0


def png(fig):
    buf = io.BytesIO()
    fig.savefig(buf, format="png", dpi=96, bbox_inches="tight")
    plt.close(fig)
    return base64.b64encode(buf.getvalue()).decode("ascii")


class Report:
    def __init__(self):
        self.parts = []

    def heading(self, text):
        self.parts.append(f"<h2>{html.escape(text)}</h2>")

    def para(self, text):
        self.parts.append(f"<p>{html.escape(text)}</p>")

    def chart(self, fig, caption):
        self.parts.append(
            f'<figure><img alt="{html.escape(caption)}" src="data:image/png;base64,{png(fig)}">'
            f"<figcaption>{html.escape(caption)}</figcaption></figure>")

    def table(self, header, rows):
        head = "".join(f"<th>{html.escape(str(h))}</th>" for h in header)
        body = "".join(
            "<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in r) + "</tr>" for r in rows)
        self.parts.append(f"<table><thead><tr>{head}</tr></thead><tbody>{body}</tbody></table>")

    def write(self, path, title):
        style = ("body{font-family:sans-serif;max-width:1100px;margin:2em auto;color:#222}"
                 "img{max-width:100%}figure{margin:1em 0}figcaption{color:#555;font-size:90%}"
                 "table{border-collapse:collapse;font-size:85%;margin:1em 0}"
                 "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}"
                 "th{background:#f0f0f0}")
        page = (f"<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                f"<title>{html.escape(title)}</title><style>{style}</style></head><body>"
                f"<h1>{html.escape(title)}</h1>{''.join(self.parts)}</body></html>")
        path.write_text(page, encoding="utf-8")


def level_groups(levels):
    groups = defaultdict(list)
    for r in levels:
        groups[(r["profile"], int(r["level"]))].append(r)
    return groups


def per_level_lines(report, levels, profiles, key, ylabel, caption, fn=mean):
    groups = level_groups(levels)
    top = max(int(r["level"]) for r in levels)
    fig, ax = plt.subplots(figsize=(10, 3.6))
    for p in profiles:
        xs = [lv for lv in range(1, top + 1) if groups.get((p, lv))]
        ax.plot(xs, [fn([num(r, key) for r in groups[(p, lv)]]) for lv in xs], marker=".",
                label=p)
    ax.set_xlabel("level")
    ax.set_ylabel(ylabel)
    ax.grid(alpha=0.3)
    ax.legend()
    report.chart(fig, caption)


def by_category(report, levels, profiles, column, label):
    cats = sorted({r[column] for r in levels}, key=lambda c: (len(c), c))
    fig, axes = plt.subplots(1, 2, figsize=(11, 3.4))
    width = 0.8 / max(1, len(profiles))
    for i, p in enumerate(profiles):
        rows = [[r for r in levels if r["profile"] == p and r[column] == c] for c in cats]
        xs = [k + i * width for k in range(len(cats))]
        axes[0].bar(xs, [mean([num(r, "won") for r in rs]) for rs in rows], width, label=p)
        axes[1].bar(xs, [mean([num(r, "seconds_left") for r in rs if r["won"] == "1"])
                         for rs in rows], width, label=p)
    for ax, title in zip(axes, ["win rate", "seconds left when won"]):
        ax.set_xticks([k + 0.4 - width / 2 for k in range(len(cats))], cats, rotation=20)
        ax.set_title(title)
        ax.grid(alpha=0.3, axis="y")
    axes[0].legend(fontsize=8)
    report.chart(fig, f"By {label}")


def level_table(levels, profiles):
    groups = level_groups(levels)
    top = max(int(r["level"]) for r in levels)
    rows = []
    for lv in range(1, top + 1):
        any_rows = next((groups[(p, lv)] for p in profiles if groups.get((p, lv))), None)
        if not any_rows:
            continue
        first = any_rows[0]
        everyone = [r for p in profiles for r in groups.get((p, lv), [])]
        row = [lv, f"{first['width']}x{first['height']}", first["shift"],
               "yes" if first["bomb_level"] == "1" else ""]
        for p in profiles:
            rs = groups.get((p, lv), [])
            row.append(f"{mean([num(r, 'won') for r in rs]):.0%}" if rs else "")
        row.append(f"{mean([1.0 if num(r, 'forced_reshuffles') > 0 else 0.0 for r in everyone]):.0%}")
        row.append(f"{mean([num(r, 'forced_reshuffles') for r in everyone]):.2f}")
        row.append(f"{mean([1.0 if num(r, 'deal_attempts') > 1 else 0.0 for r in everyone]):.1%}")
        rows.append(row)
    header = (["level", "board", "shift", "bomb"] + [f"win {p}" for p in profiles] +
              ["plays with a forced reshuffle", "forced reshuffles", "deals shuffled again"])
    return header, rows


def days_part(report, days, summary, themes, profiles):
    report.heading("A new player's first days")
    fig, axes = plt.subplots(1, 2, figsize=(12, 4))
    first_hour = 90
    for p in profiles:
        players = sorted({r["player"] for r in days if r["profile"] == p})
        for k, pl in enumerate(players):
            rs = [r for r in days if r["profile"] == p and r["player"] == pl]
            for ax, limit in zip(axes, (None, first_hour)):
                pts = [r for r in rs if limit is None or num(r, "minute") <= limit]
                ax.plot([num(r, "minute") for r in pts], [num(r, "balance") for r in pts],
                        color=f"C{profiles.index(p)}", alpha=0.6, label=p if k == 0 else None)
    # The price of the first themes that are not free, as the level of a player reached them
    # (it falls as the level rises): the casual bot's first player.
    sample = next((p for p in ("casual", "expert") if p in profiles), profiles[0])
    top = 0
    for k, s in enumerate(sorted({int(r["slot"]) for r in themes})[:3]):
        rs = [r for r in themes if int(r["slot"]) == s and r["profile"] == sample]
        hit = [r for r in rs if 0 <= num(r, "affordable_minute") <= first_hour]
        if hit:
            r = hit[0]
            price = num(r, "price_then")
            top = max(top, price)
            axes[1].axhline(price, color="grey", ls=":", lw=1)
            axes[1].annotate(f"theme slot {s}: {r['price_then']} coins, affordable at minute "
                             f"{num(r, 'affordable_minute'):.0f} ({sample})",
                             (num(r, "affordable_minute"), price), fontsize=7,
                             xytext=(4, 4 + 8 * k), textcoords="offset points")
    if top:
        axes[1].set_ylim(0, top * 2.2)
    for ax, title in zip(axes, ("all days", f"the first {first_hour} minutes")):
        ax.set_xlabel("minutes of play since install")
        ax.set_ylabel("coins")
        ax.set_title(title)
        ax.grid(alpha=0.3)
    axes[0].legend()
    report.chart(fig, "Coin balance against minutes of play (the player buys no theme); dotted: "
                      "the price of a theme when it first became affordable")

    rows = []
    for p in profiles:
        for s in sorted({int(r["slot"]) for r in themes}):
            rs = [r for r in themes if r["profile"] == p and int(r["slot"]) == s]
            afford = [num(r, "affordable_minute") for r in rs if num(r, "affordable_minute") >= 0]
            free = [num(r, "free_minute") for r in rs if num(r, "free_minute") >= 0]
            if not afford and not free:
                continue
            rows.append([p, s, rs[0]["free_after_level"],
                         f"{statistics.median(afford):.0f}" if afford else "never",
                         f"{len(afford)}/{len(rs)}",
                         f"{statistics.median([num(r, 'price_then') for r in rs if num(r, 'affordable_minute') >= 0]):.0f}" if afford else "",
                         f"{statistics.median(free):.0f}" if free else "never"])
    report.para("When each theme could first be bought (median minutes of play over the simulated "
                "players; the player buys nothing, so this is the earliest moment) and when it "
                "became free by level.")
    report.table(["bot", "theme slot", "free after level", "affordable at minute", "players",
                  "price then", "free at minute"], rows)

    rows = []
    fig, axes = plt.subplots(1, 2, figsize=(11, 3.4))
    for i, p in enumerate(profiles):
        rs = [r for r in summary if r["profile"] == p]
        hours = sum(num(r, "minutes") for r in rs) / 60
        income = {k: sum(num(r, k) for r in rs) for k in ("level_coins", "gift_coins", "task_coins")}
        total = sum(income.values()) or 1
        videos = sum(num(r, "videos") for r in rs) / max(hours, 1e-9)
        inters = sum(num(r, "interstitials") for r in rs) / max(hours, 1e-9)
        players = len({r["player"] for r in rs}) or 1
        daily = sum(num(r, "daily_tasks_done") for r in rs) / max(1, len(rs))
        rows.append([p, f"{hours / players:.1f}", f"{videos:.1f}", f"{inters:.1f}",
                     f"{income['gift_coins'] / total:.0%}", f"{income['task_coins'] / total:.0%}",
                     f"{income['level_coins'] / total:.0%}", f"{daily:.1f}",
                     f"{mean([num(r, 'max_level') for r in rs if r['day'] == max(x['day'] for x in rs)]):.0f}"])
        bottom = 0
        for k, key in enumerate(("level_coins", "gift_coins", "task_coins")):
            axes[0].bar(i, income[key] / total, bottom=bottom, color=f"C{k}",
                        label=key.replace("_coins", "") if i == 0 else None)
            bottom += income[key] / total
        axes[1].bar(i - 0.2, videos, 0.4, color="C3", label="videos / hour" if i == 0 else None)
        axes[1].bar(i + 0.2, inters, 0.4, color="C4", label="interstitials / hour" if i == 0 else None)
    for ax, title in zip(axes, ["share of income", "ads per hour of play"]):
        ax.set_xticks(range(len(profiles)), profiles)
        ax.set_title(title)
        ax.legend(fontsize=8)
        ax.grid(alpha=0.3, axis="y")
    report.chart(fig, "Where the coins come from, and the ads seen")
    report.table(["bot", "hours per player", "videos / h", "interstitials / h", "online gift share",
                  "task share", "level share", "daily tasks done / day", "level reached"], rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("folder", type=Path, help="the folder pelmora-lab wrote")
    ap.add_argument("--out", type=Path, help="the HTML page (default: FOLDER/balance.html)")
    args = ap.parse_args()
    levels = read(args.folder / "levels.csv")
    if not levels:
        sys.exit("balance-report: levels.csv has no rows")
    profiles = ordered({r["profile"] for r in levels})
    run = read(args.folder / "run.csv")
    report = Report()
    if run:
        r = run[0]
        report.para(f"{r['levels']} level plays and {r['players']} simulated players on "
                    f"{r['jobs']} processes in {float(r['seconds']):.1f} s "
                    f"({float(r['levels_per_second']):.0f} levels/s), run seed {r['seed']}.")
    report.heading("Levels")
    per_level_lines(report, levels, profiles, "won", "win rate", "Win rate by level")
    per_level_lines(report, [r for r in levels if r["won"] == "1"], profiles, "seconds_left",
                    "seconds", "Median seconds left on the clock when won", statistics.median)
    per_level_lines(report, levels, profiles, "stars", "stars", "Mean stars by level")
    per_level_lines(report, levels, profiles, "coins", "coins", "Mean coins a result pays")
    per_level_lines(report, levels, profiles, "forced_reshuffles", "reshuffles",
                    "Mean reshuffles the game forced (no pair after a move)")
    levels_tools = [dict(r, tools=str(int(r["hints"]) + int(r["bomb_tools"]) +
                                      int(r["reshuffle_tools"]))) for r in levels]
    per_level_lines(report, levels_tools, profiles, "tools", "tools", "Mean tools used")
    per_level_lines(report, levels, profiles, "revives", "revives", "Mean revives")
    by_category(report, levels, profiles, "shift", "shift direction")
    sized = [dict(r, board=f"{r['width']}x{r['height']}") for r in levels]
    by_category(report, sized, profiles, "board", "board size")
    bombed = [dict(r, bomb="bomb" if r["bomb_level"] == "1" else "no bomb") for r in levels]
    by_category(report, bombed, profiles, "bomb", "bomb level")
    header, rows = level_table(levels, profiles)
    report.table(header, rows)
    days_path = args.folder / "days.csv"
    if days_path.exists():
        days = read(days_path)
        if days:
            days_part(report, days, read(args.folder / "day_summary.csv"),
                      read(args.folder / "themes.csv"), profiles)
    out = args.out or args.folder / "balance.html"
    report.write(out, "Pelmora balance lab")
    print(f"balance-report: wrote {out}")


if __name__ == "__main__":
    main()
