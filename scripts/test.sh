#!/usr/bin/env bash
# Builds Pelmora with warnings as errors and runs the tests, then does the same under
# AddressSanitizer and UndefinedBehaviorSanitizer. Sources must be formatted with clang-format
# and pass clang-tidy. When clang and its fuzzer runtime are installed, every fuzz target then
# runs for a short fixed time (PELMORA_FUZZ_SECONDS, 20 by default), so that a new crash fails the
# run (docs/fuzzing.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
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
# build's compile commands, so it sees exactly what the compiler saw.
if command -v run-clang-tidy >/dev/null 2>&1 && command -v clang-tidy >/dev/null 2>&1; then
  echo "== clang-tidy =="
  run-clang-tidy -quiet -j "$jobs" -p build/ci '/(src|tests|bench|tools)/'
else
  echo "== clang-tidy: not installed, skipped =="
fi

echo "== build (address + undefined-behaviour sanitizers) =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
echo "== tests under sanitizers =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

echo "== fuzz targets =="
if command -v clang++ >/dev/null 2>&1 &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  bash fuzz/run.sh "${PELMORA_FUZZ_SECONDS:-20}"
else
  echo "clang with libFuzzer is not installed: the fuzz targets are skipped"
fi
