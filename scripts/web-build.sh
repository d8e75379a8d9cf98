#!/usr/bin/env bash
# Builds Pelmora for the browser and lays out the folder to serve (build/web/site):
#   1. fetches Debian's source packages of the libraries (apt-get source, through a private
#      deb-src list for the archive and release this machine's apt already uses),
#   2. builds them for WebAssembly with Debian's emscripten into a cache outside the source
#      tree, one folder per set of versions (a second run finds them there),
#   3. builds the desktop's generators (sounds, icon) and the game with the web preset,
#   4. packs the assets, sounds, cut-down fonts and line-break data and writes the page, the
#      manifest and the service worker.
# Every emcc/em++ step runs in a network namespace with only loopback (unshare -n, as root), so
# nothing can be fetched from anywhere: emscripten's ports are never used.
#   PELMORA_WEB_CACHE  where the sources and built libraries are kept (~/.cache/pelmora-web)
#   PELMORA_WEB_JOBS   parallel compile jobs (the cores, at most 6)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${PELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelmora-web}
jobs=${PELMORA_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR=$root

for tool in emcc em++ unshare icupkg tclsh; do
  command -v "$tool" >/dev/null || { echo "web-build: $tool is missing: run scripts/install-deps.sh --web" >&2; exit 1; }
done
/usr/bin/python3 -c 'import fontTools' 2>/dev/null ||
  { echo "web-build: python3-fonttools is missing: run scripts/install-deps.sh --web" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  isolate=(unshare -n -r)
else
  isolate=(unshare -n)
fi
"${isolate[@]}" true 2>/dev/null ||
  { echo "web-build: cannot make a network namespace (unshare -n); the build must not reach the network" >&2; exit 1; }

echo "== web: Debian source packages =="
packages=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype harfbuzz sqlite3 fribidi icu zlib libpng1.6)
versions=$(bash scripts/web/fetch-sources.sh "$cache/src" "${packages[@]}")
echo "$versions" | sed 's/^/   /'

# The libraries' folder is named by what goes into it: the source versions, the recipe and the
# compiler.
key=$( { echo "$versions"; cat scripts/web/build-deps.sh; emcc --version | sed -n 1p; } | sha256sum | cut -c1-16)
deps=$cache/deps-$key
if [ -f "$deps/.complete" ]; then
  echo "== web: libraries already built ($deps) =="
else
  echo "== web: building the libraries for WebAssembly ($deps) =="
  "${isolate[@]}" bash scripts/web/build-deps.sh "$cache/src" "$deps" "$jobs"
  touch "$deps/.complete"
fi
export PELMORA_WEB_DEPS=$deps

echo "== web: the desktop's generators (sounds, icon) =="
host_build=build/web-host
cmake -S . -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=OFF \
  -DPELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$host_build" -j "$jobs" --target pelmora_sounds pelmora_icons

echo "== web: the game =="
"${isolate[@]}" cmake --preset web >/dev/null
"${isolate[@]}" cmake --build --preset web -j "$jobs"

echo "== web: the served folder =="
"${isolate[@]}" /usr/bin/python3 scripts/web/package.py --source . --build build/web \
  --host-build "$host_build" --deps "$deps" --out build/web/site
echo "web: serve build/web/site (docs/web.md)"
