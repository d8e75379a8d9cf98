"""What the review-screenshot scripts share: a headless session of the built program on a data
folder of its own, the screenshot lines at scale 1 and 2, the start of a level in a language, and
the overview sheet of a language (ImageMagick's montage, when it is installed).

    import shotkit
    shotkit.run(EXE, shotkit.start_level(3, "Arabic") + shotkit.shot(OUT, "board"))
"""
import json
import os
import shutil
import subprocess
import tempfile

LANGUAGES = ["English", "ChineseSimplified", "ChineseTraditional", "Russian", "French", "Spanish",
             "Japanese", "Arabic", "Korean", "Portuguese"]


def run(exe, cmds, *args, data_dir=None, report=True):
    """Runs the automation lines in one headless session, on a fresh data folder unless one is
    given, prints (when `report`) every line that failed and every warning or error a `log` line
    answered, and returns the answers."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as fresh:
        out = subprocess.run([exe, "--headless", "--data-dir", data_dir or fresh, "--script", "-",
                              *args], env=env, capture_output=True, text=True,
                             input="\n".join(json.dumps(c) for c in cmds) + "\n").stdout
    answers = []
    for line in out.splitlines():
        try:
            answers.append(json.loads(line))
        except ValueError:
            continue
        if report and (answers[-1].get("ok") is False or answers[-1].get("entries")):
            print("failed:", line[:300])
    return answers


def shot(out_dir, name, scales=(1, 2)):
    """The lines that write OUT_DIR/NAME_s1.png (and _s2)."""
    return [{"cmd": "screenshot", "file": os.path.join(out_dir, f"{name}_s{s}.png"), "scale": s}
            for s in scales]


def home(lang, values=None, seed=7):
    """The home screen of a player past the tutorial, in the language given."""
    preset = {"IsGuide": 1, "MyDataCoinNum": 1230, "BomTipWnd": 1}
    preset.update(values or {})
    c = [{"cmd": "preset", "values": preset}, {"cmd": "seed", "value": seed, "generator": "both"},
         {"cmd": "advance", "ms": 2000}]
    if lang != "English":
        c.append({"cmd": "language", "value": lang})
    return c


def start_level(lv, lang, values=None, seed=7):
    """Level LV on screen, its tiles landed, in the language given."""
    return home(lang, dict(values or {}, LLKMaxNum=lv), seed) + [
        {"cmd": "tap", "path": "MainWnd/LoginBtn"}, {"cmd": "advance", "ms": 2200}]


def sheet(files, target, geometry="320x568+4+4"):
    """One row of the screenshots given, for looking at a language at a glance."""
    if shutil.which("montage"):
        subprocess.run(["montage", *files, "-tile", f"{len(files)}x1", "-geometry", geometry,
                        "-background", "#20242c", target], check=False)
