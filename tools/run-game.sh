#!/usr/bin/env bash
# Installs what is missing, builds Orbrix for playing (Release, in build/) and runs the game
# folder given as the first argument. Further arguments go to the game.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 GAME-FOLDER [arguments...]" >&2
  exit 2
fi
game=$(realpath "$1")
shift
cd "$(dirname "$0")/.."
tools/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORBRIX_TESTS=OFF
cmake --build build -j "$(nproc)"
exec build/orbrix -project "$game" "$@"
