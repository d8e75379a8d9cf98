#!/usr/bin/env bash
# Builds Pelmora with warnings as errors and runs the tests, then does the same under
# AddressSanitizer and UndefinedBehaviorSanitizer. Sources must be formatted with clang-format
# and pass clang-tidy. Every fuzz target then runs for a short fixed time (PELMORA_FUZZ_SECONDS,
# 20 by default), so that a new crash fails the run (docs/fuzzing.md). The browser version is
# built with emscripten and played in chromium, both installed by the first step (docs/web.md).
#
# It fits a small machine: the test builds carry line tables only (-g1), ccache keeps objects
# between runs, and clang-tidy's passes are remembered; README.md gives the times on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The browser build's tools too (emscripten, chromium, ...), so that the run plays it. A machine
# where they cannot be installed (no root, no sudo) still runs everything else, and the browser
# step says it is skipped.
bash scripts/install-deps.sh --web ||
  echo "the browser build's tools could not be installed: the browser build and test will be skipped"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

echo "== format =="
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build (warnings as errors) =="
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
echo "== tests =="
ctest --preset ci -j "$jobs"

# The checks kept and the reason for each one turned off are in .clang-tidy. It reads the ci
# build's compile commands, so it sees exactly what the compiler saw. A source that passed before,
# with the same includes, flags, checks and clang-tidy, is not checked again (scripts/tidy.py).
if command -v clang-tidy >/dev/null 2>&1; then
  echo "== clang-tidy =="
  python3 scripts/tidy.py -j "$jobs" -p build/ci '/(src|tests|bench|tools)/'
else
  echo "== clang-tidy: not installed, skipped =="
fi

# One clang tree for the sanitizers and the fuzz targets: the game is compiled once, with
# coverage instrumentation for libFuzzer, and serves both the tests and the fuzz targets.
echo "== build (address + undefined-behaviour sanitizers, fuzz targets) =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
echo "== tests under sanitizers =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

# The browser version; its libraries are built once per set of versions and kept outside the
# source tree (docs/web.md). It compares its pictures with the ci build's program.
echo "== browser build and test =="
bash scripts/web-test.sh

echo "== fuzz targets =="
bash fuzz/run.sh "${PELMORA_FUZZ_SECONDS:-20}"

# The Debian packages, built with their tests and checked by lintian, where the packaging tools
# are installed (they are not among the build's own dependencies: scripts/deb-build.sh).
if command -v dpkg-buildpackage >/dev/null 2>&1 && command -v dh >/dev/null 2>&1 &&
  command -v lintian >/dev/null 2>&1; then
  echo "== Debian packages =="
  bash scripts/deb-build.sh
else
  echo "== Debian packages: dpkg-dev, debhelper or lintian not installed, skipped =="
fi
