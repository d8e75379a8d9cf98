#!/usr/bin/env bash
# Builds Pelmora and starts it. Extra arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target pelmora
exec ./build/default/pelmora "$@"
