#!/usr/bin/env bash
# Builds the browser version (scripts/web-build.sh) and plays it in Debian's chromium
# (tests/web/browser-test.mjs, puppeteer-core from npm as pinned by its lock file, no browser
# download), all of it in a network namespace with only loopback. Skipped, with a line saying
# why, where emscripten, chromium, node or a network namespace are not to be had.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for tool in emcc chromium node npm unshare icupkg tclsh; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "browser build and test skipped: ${missing[*]} not installed (scripts/install-deps.sh --web)"
  exit 0
fi
if ! unshare -n true 2>/dev/null; then
  echo "browser build and test skipped: no network namespace can be made here (unshare -n)"
  exit 0
fi
bash scripts/web-build.sh
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
# The desktop program draws the same script's pictures to compare with: PELMORA_DESKTOP, else
# the ci build's (scripts/test.sh makes it), else the default or the release build's.
desktop=${PELMORA_DESKTOP:-}
for candidate in build/ci/pelmora build/default/pelmora build/release/pelmora; do
  [ -n "$desktop" ] && break
  [ -x "$candidate" ] && desktop=$candidate
done
unshare -n bash -c 'ip link set lo up && node tests/web/browser-test.mjs build/web/site build/web/browser-test "$1"' _ "$desktop"
