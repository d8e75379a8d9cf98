#!/usr/bin/env python3
"""Mutation pass over the game's rules: which numbers and comparisons can change unseen?

Changes one numeric literal or one comparison operator at a time in the chosen source files,
rebuilds incrementally, runs the tests (all of them or a ctest -R subset), puts the file back
and reports the mutants that no test failed on ("survivors").

A developer tool, run by hand; see docs/testing.md.

    tools/mutate.py --filter 'economy/MyData' --tests 'Wallet|Shop' -j 6
    tools/mutate.py --filter 'GameOverWnd.h:3[0-9]$' --list
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time
from dataclasses import asdict, dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_DIRS = ["src/puzzle", "src/flow", "src/economy", "src/windows"]

# Comparison operators as clang-format writes them: a space on both sides, so template
# brackets, shifts, arrows and include lines never match.
COMPARISONS = {
    "<": "<=",
    "<=": "<",
    ">": ">=",
    ">=": ">",
    "==": "!=",
    "!=": "==",
}
COMPARISON_RE = re.compile(r"(?<= )(<=|>=|==|!=|<|>)(?= )")
# Functions whose bodies hold no rule: the resets the tests call between cases.
SKIP_FUNCTION_RE = re.compile(r"\bResetForTests\s*\(")
# A decimal literal that is not part of a name: 12, 0.7f, 1'000, 2.5, 1e3, 16u, 3LL.
NUMBER_RE = re.compile(
    r"(?<![\w.'])(\d[\d']*(?:\.\d*)?(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?)([fFuUlL]*)(?![\w.'])"
)


@dataclass
class Mutant:
    path: str  # relative to the source root
    line: int  # 1-based
    column: int  # 0-based, in the line
    original: str
    replacement: str
    text: str  # the line as it stands, stripped
    outcome: str = ""  # killed, survived, no-build, timeout
    seconds: float = 0.0

    def where(self) -> str:
        return f"{self.path}:{self.line}"

    def describe(self) -> str:
        return (f"{self.where()}:{self.column + 1}: {self.original} -> {self.replacement}"
                f"    {self.text}")


def code_mask(source: str) -> list:
    """For each character: True where it is code, False inside comments, strings, character
    literals and preprocessor lines."""
    mask = [True] * len(source)
    i = 0
    n = len(source)
    at_line_start = True
    while i < n:
        c = source[i]
        if at_line_start and c == "#":
            # A preprocessor line (with its continuations).
            j = i
            while j < n and not (source[j] == "\n" and source[j - 1] != "\\"):
                j += 1
            for k in range(i, j):
                mask[k] = False
            i = j
            continue
        if c == "\n":
            at_line_start = True
            i += 1
            continue
        if not c.isspace():
            at_line_start = False
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                mask[k] = False
            i = j
            continue
        if source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                mask[k] = False
            i = j
            continue
        raw = re.match(r'R"([^(\s]*)\(', source[i:i + 20])
        if raw and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            end = source.find(")" + raw.group(1) + '"', i)
            j = n if end < 0 else end + len(raw.group(1)) + 2
            for k in range(i, j):
                mask[k] = False
            i = j
            continue
        if c in "\"'":
            # A digit separator is not a character literal.
            if c == "'" and i > 0 and source[i - 1].isalnum() and i + 1 < n and source[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            j = min(j + 1, n)
            for k in range(i, j):
                mask[k] = False
            i = j
            continue
        i += 1
    return mask


def bump_number(token: str, suffix: str) -> str:
    """The literal one step away: an integer +1 (1 -> 0 too, so 'at least one' changes), a
    fraction by one unit of its last written digit (0.7 -> 0.8, 0.25 -> 0.26, 60.0 -> 60.1)."""
    plain = token.replace("'", "")
    if re.fullmatch(r"\d+", plain):
        if plain.startswith("0") and len(plain) > 1:
            return ""  # octal: leave alone
        value = int(plain)
        return str(value - 1 if value == 1 else value + 1) + suffix
    if "e" in plain.lower():
        mantissa, exponent = re.split(r"[eE]", plain)
        return bump_number(mantissa, "") + "e" + exponent + suffix
    whole, _, fraction = plain.partition(".")
    if fraction == "":
        return str(int(whole or "0") + 1) + "." + suffix
    digits = len(fraction)
    scaled = int((whole or "0") + fraction) + 1
    text = str(scaled).rjust(digits + 1, "0")
    return text[:-digits] + "." + text[-digits:] + suffix


def find_mutants(root: Path, rel: str, kinds: set) -> list:
    source = (root / rel).read_text(encoding="utf-8")
    mask = code_mask(source)
    lines = source.split("\n")
    starts = []
    offset = 0
    for line in lines:
        starts.append(offset)
        offset += len(line) + 1
    # Lines of the functions left out (test resets): from the definition to its closing brace.
    skipped = set()
    for number, line in enumerate(lines, start=1):
        if not SKIP_FUNCTION_RE.search(line) or line.rstrip().endswith(";"):
            continue
        depth = 0
        opened = False
        for k in range(number - 1, len(lines)):
            skipped.add(k + 1)
            for j, ch in enumerate(lines[k]):
                if mask[starts[k] + j] and ch in "{}":
                    depth += 1 if ch == "{" else -1
                    opened = True
            if opened and depth <= 0:
                break
    out = []
    for number, line in enumerate(lines, start=1):
        base = starts[number - 1]
        stripped = line.strip()
        if not stripped or number in skipped:
            continue
        found = []
        if "number" in kinds:
            for m in NUMBER_RE.finditer(line):
                if not mask[base + m.start()]:
                    continue
                # Array sizes and bit widths rarely hold a rule; a "[N]" or "<N>" is skipped.
                before = line[:m.start()].rstrip()
                after = line[m.end():].lstrip()
                if before.endswith("[") and after.startswith("]"):
                    continue
                if before.endswith("<") and after.startswith(">"):
                    continue
                token, suffix = m.group(1), m.group(2)
                replacement = bump_number(token, suffix)
                if replacement:
                    found.append((m.start(), token + suffix, replacement))
        if "compare" in kinds:
            for m in COMPARISON_RE.finditer(line):
                if mask[base + m.start()]:
                    found.append((m.start(), m.group(1), COMPARISONS[m.group(1)]))
        for column, original, replacement in sorted(found):
            out.append(Mutant(rel, number, column, original, replacement, stripped))
    return out


def apply(source: str, mutant: Mutant) -> str:
    lines = source.split("\n")
    line = lines[mutant.line - 1]
    assert line[mutant.column:mutant.column + len(mutant.original)] == mutant.original
    lines[mutant.line - 1] = (
        line[:mutant.column] + mutant.replacement + line[mutant.column + len(mutant.original):]
    )
    return "\n".join(lines)


def run(cmd: list, timeout: float, log) -> tuple:
    """(return code or None on timeout, seconds)."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        code = proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        code = None
    except KeyboardInterrupt:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        raise
    return code, time.monotonic() - start


def stop(signum, frame):
    raise KeyboardInterrupt


def main() -> int:
    # A pass started in the background ignores Ctrl-C by default; it must still stop cleanly
    # (and put the file back) on SIGINT or SIGTERM.
    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    parser = argparse.ArgumentParser(
        description="Change one literal or comparison at a time, rebuild, test, report survivors.")
    parser.add_argument("--source", default=str(ROOT),
                        help="source tree to mutate (default: this checkout)")
    parser.add_argument("--build", help="configured build folder (default: SOURCE/build/ci)")
    parser.add_argument("--dirs", nargs="+", default=DEFAULT_DIRS,
                        help="folders or files to look in, in this order, relative to SOURCE "
                             "(default: %(default)s)")
    parser.add_argument("--filter", default="",
                        help="regular expression a mutant's 'path:line' must match "
                             "(searched, not anchored), e.g. 'economy/MyData' or 'Wnd.cpp:1[0-9][0-9]$'")
    parser.add_argument("--grep", default="",
                        help="regular expression the source line must match, e.g. '<= 60|Delayed'")
    parser.add_argument("--exclude", default="",
                        help="regular expression: leave out mutants whose 'path:line' or source "
                             "line matches, e.g. 'TaskType.h|ResetForTests'")
    parser.add_argument("--kinds", default="number,compare",
                        help="comma list of number, compare (default: both)")
    parser.add_argument("--tests", default="",
                        help="ctest -R expression (default: every test)")
    parser.add_argument("--target", action="append", default=[],
                        help="build only this target (repeatable; default: everything)")
    parser.add_argument("-j", "--jobs", type=int, default=6, help="build and ctest jobs (default 6)")
    parser.add_argument("--test-timeout", type=float, default=600,
                        help="seconds for one mutant's whole ctest run (default 600)")
    parser.add_argument("--limit", type=int, default=0, help="stop after this many mutants")
    parser.add_argument("--skip", type=int, default=0, help="skip the first N mutants (resume)")
    parser.add_argument("--list", action="store_true", help="only list the mutants")
    parser.add_argument("--out", help="write every mutant and its outcome to this JSON file")
    parser.add_argument("--log", help="build and test output (default: BUILD/mutate.log)")
    args = parser.parse_args()

    root = Path(args.source).resolve()
    build = Path(args.build).resolve() if args.build else root / "build" / "ci"
    kinds = set(k.strip() for k in args.kinds.split(",") if k.strip())
    files = []
    for d in args.dirs:
        found = [root / d] if (root / d).is_file() else sorted((root / d).rglob("*"))
        for p in found:
            rel = p.relative_to(root).as_posix()
            if p.suffix in (".cpp", ".h") and p.is_file() and rel not in files:
                files.append(rel)
    where = re.compile(args.filter)
    grep = re.compile(args.grep) if args.grep else None
    exclude = re.compile(args.exclude) if args.exclude else None
    mutants = []
    for rel in files:
        for m in find_mutants(root, rel, kinds):
            if not where.search(m.where()) or (grep is not None and not grep.search(m.text)):
                continue
            if exclude is not None and (exclude.search(m.where()) or exclude.search(m.text)):
                continue
            mutants.append(m)
    mutants = mutants[args.skip:]
    if args.limit:
        mutants = mutants[:args.limit]
    if args.list:
        for m in mutants:
            print(m.describe())
        print(f"{len(mutants)} mutants", file=sys.stderr)
        return 0
    if not (build / "CMakeCache.txt").exists():
        print(f"{build} is not a configured build folder (cmake --preset ci first)", file=sys.stderr)
        return 2

    build_cmd = ["cmake", "--build", str(build), "-j", str(args.jobs)]
    for t in args.target:
        build_cmd += ["--target", t]
    test_cmd = ["ctest", "--test-dir", str(build), "-j", str(args.jobs), "--stop-on-failure",
                "--output-on-failure"]
    if args.tests:
        test_cmd += ["-R", args.tests]

    log_path = Path(args.log) if args.log else build / "mutate.log"
    with open(log_path, "w", encoding="utf-8") as log:
        # The unchanged tree must build and pass, or every mutant would look killed.
        print("baseline: build and test the unchanged tree …", flush=True)
        code, _ = run(build_cmd, 3600, log)
        if code != 0:
            print(f"the unchanged tree does not build (see {log_path})", file=sys.stderr)
            return 2
        code, seconds = run(test_cmd, args.test_timeout, log)
        if code != 0:
            print(f"the tests fail on the unchanged tree (see {log_path})", file=sys.stderr)
            return 2
        print(f"baseline passes in {seconds:.0f} s; {len(mutants)} mutants", flush=True)

        interrupted = False
        for index, m in enumerate(mutants, start=1):
            path = root / m.path
            original = path.read_text(encoding="utf-8")
            try:
                path.write_text(apply(original, m), encoding="utf-8")
                log.write(f"\n=== mutant {index}: {m.describe()}\n")
                log.flush()
                start = time.monotonic()
                code, _ = run(build_cmd, 3600, log)
                if code != 0:
                    m.outcome = "no-build"
                else:
                    code, _ = run(test_cmd, args.test_timeout, log)
                    m.outcome = "timeout" if code is None else ("killed" if code else "survived")
                m.seconds = time.monotonic() - start
            except KeyboardInterrupt:
                interrupted = True
            finally:
                path.write_text(original, encoding="utf-8")
            if interrupted:
                print("interrupted; the file is restored", file=sys.stderr)
                break
            mark = "SURVIVED" if m.outcome == "survived" else m.outcome
            print(f"[{index}/{len(mutants)}] {mark:8} {m.describe()}", flush=True)

        # Leave the build folder matching the restored sources.
        run(build_cmd, 3600, log)

    done = [m for m in mutants if m.outcome]
    survivors = [m for m in done if m.outcome == "survived"]
    counts = {k: sum(1 for m in done if m.outcome == k)
              for k in ("killed", "survived", "no-build", "timeout")}
    print(f"\n{len(done)} mutants: {counts['killed']} killed, {counts['survived']} survived, "
          f"{counts['no-build']} did not build, {counts['timeout']} timed out")
    if survivors:
        print("survivors:")
        for m in survivors:
            print("  " + m.describe())
    if args.out:
        Path(args.out).write_text(json.dumps([asdict(m) for m in mutants], indent=1,
                                             ensure_ascii=False), encoding="utf-8")
    return 1 if survivors else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        print("interrupted", file=sys.stderr)
        sys.exit(130)
