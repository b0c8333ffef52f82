#!/usr/bin/env bash
# Installs what is missing, builds Orbrix for playing (Release, in build/) and runs the game
# folder given as the first argument: tools/run-game.sh examples/hello
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 GAME_FOLDER" >&2
  exit 2
fi
game=$(realpath -- "$1")
if [ ! -d "$game" ]; then
  echo "$0: no such game folder: $1" >&2
  exit 2
fi

cd "$(dirname "$0")/.."
tools/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target orbrix -j "$(nproc)"
exec build/orbrix -project "$game"
