#!/usr/bin/env python3
"""Runs clang-tidy over the sources of a build's compile_commands.json, skipping what passed before.

Usage: scripts/tidy.py [-j JOBS] [-p BUILD_DIR] [REGEX]

A source that passed is remembered by a stamp in ~/.cache/pelmora-tidy (or $PELMORA_TIDY_CACHE)
named after everything clang-tidy's answer depends on: the versions of clang-tidy and clang, the
.clang-tidy files above the source, the compile command, the preprocessed source (comments kept)
and the text of every file it includes, so a NOLINT, a header or a flag that changes brings the
source back. Paths are taken relative to the checkout, so another clone of the same commit finds
the same stamps. Only sources with no finding get a stamp; a finding is printed again on every
run.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
# Stamps nobody used for this long are removed, so the folder does not grow without end.
STALE_DAYS = 30


def cache_dir():
    if os.environ.get("PELMORA_TIDY_CACHE"):
        return os.environ["PELMORA_TIDY_CACHE"]
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "pelmora-tidy")


def tool_versions():
    out = []
    for tool in ("clang-tidy", "clang++"):
        out.append(subprocess.run([tool, "--version"], capture_output=True, text=True,
                                  check=True).stdout)
    return "".join(out)


def relative(text):
    return text.replace(ROOT, "@ROOT@")


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_command(entry):
    """The entry's compile command, made to preprocess with clang as clang-tidy parses it."""
    args = arguments(entry)[1:]
    out = ["clang++"]
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        out.append(arg)
    return out


class Hasher:
    """Hashes of the included files, each read once per run."""

    def __init__(self):
        self.known = {}

    def file(self, path):
        if path not in self.known:
            digest = hashlib.sha256()
            try:
                with open(path, "rb") as f:
                    digest.update(f.read())
            except OSError:
                digest.update(b"missing")
            self.known[path] = digest.hexdigest()
        return self.known[path]


def key_of(entry, common, hasher, scratch):
    """The stamp name of one source, or None when it cannot be preprocessed (then it is checked)."""
    deps = os.path.join(scratch, hashlib.sha256(entry["file"].encode()).hexdigest() + ".d")
    cmd = preprocess_command(entry) + ["-E", "-C", "-MD", "-MF", deps, "-o", "-"]
    run = subprocess.run(cmd, cwd=entry["directory"], capture_output=True)
    if run.returncode != 0:
        return None
    digest = hashlib.sha256(common)
    # clang-tidy takes its checks from the nearest .clang-tidy above the source.
    folder = os.path.dirname(os.path.realpath(entry["file"]))
    while folder.startswith(ROOT):
        config = os.path.join(folder, ".clang-tidy")
        if os.path.exists(config):
            digest.update(relative(config).encode() + hasher.file(config).encode())
        folder = os.path.dirname(folder)
    digest.update(relative(" ".join(arguments(entry))).encode())
    digest.update(relative(run.stdout.decode(errors="replace")).encode())
    with open(deps, encoding="utf-8") as f:
        listed = f.read().replace("\\\n", " ").split(":", 1)[1].split()
    os.remove(deps)
    for path in sorted(set(listed)):
        full = os.path.join(entry["directory"], path)
        digest.update(relative(os.path.realpath(full)).encode())
        digest.update(hasher.file(full).encode())
    return digest.hexdigest()


def check(entry, build_dir):
    run = subprocess.run(["clang-tidy", "-quiet", "-p", build_dir, entry["file"]],
                         capture_output=True, text=True)
    # clang-tidy prints "N warnings generated." to stderr even when every one is filtered out.
    noise = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$|^Suppressed \d+ warnings")
    errors = "\n".join(l for l in run.stderr.splitlines() if not noise.match(l))
    return run.returncode == 0 and not run.stdout.strip(), run.stdout + errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-j", type=int, default=os.cpu_count())
    parser.add_argument("-p", default="build/ci")
    parser.add_argument("regex", nargs="?", default=".")
    opts = parser.parse_args()

    with open(os.path.join(opts.p, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in json.load(f) if re.search(opts.regex, e["file"])]
    common = tool_versions().encode()
    stamps = cache_dir()
    os.makedirs(stamps, exist_ok=True)

    hasher = Hasher()
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(opts.j) as pool:
        keys = list(pool.map(lambda e: key_of(e, common, hasher, scratch), entries))
        todo = [(e, k) for e, k in zip(entries, keys)
                if not k or not os.path.exists(os.path.join(stamps, k))]
        for key in keys:
            if key and os.path.exists(os.path.join(stamps, key)):
                os.utime(os.path.join(stamps, key))
        print(f"clang-tidy: {len(entries) - len(todo)} of {len(entries)} sources unchanged since "
              f"they passed, {len(todo)} to check", flush=True)

        failed = []
        for (entry, key), (ok, output) in zip(
                todo, pool.map(lambda t: check(t[0], opts.p), todo)):
            if ok:
                if key:
                    with open(os.path.join(stamps, key), "w", encoding="utf-8") as f:
                        f.write(relative(entry["file"]) + "\n")
            else:
                failed.append(entry["file"])
                print(output, flush=True)

    limit = time.time() - STALE_DAYS * 86400
    for name in os.listdir(stamps):
        path = os.path.join(stamps, name)
        if os.path.getmtime(path) < limit:
            os.remove(path)

    if failed:
        print(f"clang-tidy found something in {len(failed)} sources:", *failed, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
