#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the browser build links, for the release
# this machine runs, into "$1" (one folder per package and version). apt is pointed at a private
# sources list with deb-src entries for the archives it already uses, and at private state
# folders, so the machine's own apt setup is left as it was. Prints "package version" lines.
set -euo pipefail
out=$1
shift
mkdir -p "$out"
apt_dir=$out/.apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/archives/partial"

# deb-src entries for every deb entry apt already reads (one-line and deb822 forms).
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
} >"$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas: only the enabled ones with a deb type, turned into deb-src.
  awk 'BEGIN { RS=""; ORS="\n\n" }
       /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled:[ ]*no/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
done >"$apt_dir/parts/debian-src.sources"

apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/cache/archives/partial"

if ! apt-get "${apt_opts[@]}" -q update >"$apt_dir/update.log" 2>&1; then
  echo "web-build: apt-get update of the source lists failed (see $apt_dir/update.log)" >&2
  exit 1
fi

for pkg in "$@"; do
  version=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null |
    awk '/^Version:/ { print $2 }' | sort -V | tail -1)
  if [ -z "$version" ]; then
    echo "web-build: no source package $pkg in the archive" >&2
    exit 1
  fi
  dir=$out/${pkg}_${version}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get "${apt_opts[@]}" -q source "$pkg=$version" >fetch.log 2>&1) || {
      echo "web-build: apt-get source $pkg=$version failed (see $dir.tmp/fetch.log)" >&2
      exit 1
    }
    mv "$dir.tmp" "$dir"
    touch "$dir/.unpacked"
  fi
  echo "$pkg $version"
done
