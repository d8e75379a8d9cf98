#!/usr/bin/env bash
# Installs the Debian packages Pelmora needs to build, test and run. Safe to run again: it only
# calls apt-get when something is missing. With --web, also what the browser build and its test
# need (emscripten, chromium, the tools that cut fonts and ICU's data; docs/web.md). With --peer,
# what `bench/program_bench.py --peer` needs to run KShisen beside it on an Xvfb display.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang-format clang-tidy clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libfast-float-dev libfribidi-dev libfontconfig-dev libicu-dev
  libspeechd-dev
  libgtest-dev libgmock-dev libbenchmark-dev appstream openssl
  fonts-noto-core fonts-droid-fallback fonts-nanum fonts-noto-color-emoji
)

if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten chromium python3-fonttools icu-devtools tcl dpkg-dev util-linux iproute2)
  # The browser test's driver comes from npm (tests/web/package-lock.json). A Node.js from
  # elsewhere that brings its own npm is kept.
  command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
fi
if [ "${1:-}" = "--peer" ]; then
  PACKAGES+=(kshisen xvfb xdotool imagemagick dbus)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
"${SUDO[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
