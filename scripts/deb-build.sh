#!/usr/bin/env bash
# Builds the Debian packages (pelmora, pelmora-data and the debug symbols) from this checkout with
# dpkg-buildpackage -b, the tests running in the build, and checks them with lintian. Needs
# Debian's packaging tools (dpkg-dev, debhelper and lintian) and the build
# dependencies of debian/control.
#
# The sources are copied to one fixed folder (${XDG_CACHE_HOME:-~/.cache}/pelmora-deb), so that
# compiler caches find the same paths run after run; the packages land in its out/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
top=${XDG_CACHE_HOME:-$HOME/.cache}/pelmora-deb
version=$(dpkg-parsechangelog -S Version)
src=$top/pelmora-$version
rm -rf "$top"
mkdir -p "$src" "$top/out"
tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$src"

# debhelper gives the build a home of its own; the compiler cache stays the user's.
if command -v ccache >/dev/null 2>&1; then
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
fi
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc) >"$top/build.log" 2>&1 || {
  tail -50 "$top/build.log"
  echo "the Debian packages did not build: the whole log is $top/build.log" >&2
  exit 1
}
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$top/build.log" || true
changes=$(ls "$top"/pelmora_"$version"_*.changes)
# Errors and warnings fail the check; the copyright file's missing licence is the project
# owner's to settle and shows as what it is.
lintian --fail-on error,warning "$changes"
mv "$top"/*.deb "$top"/*.changes "$top"/*.buildinfo "$top/out/"
echo "packages: $(ls "$top/out"/*.deb | xargs -n1 basename | tr '\n' ' ')"
