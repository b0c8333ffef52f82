#!/usr/bin/env bash
# Installs what is missing, builds the Orbrix executable for playing (Release, in build/) and runs
# the game folder given as the first argument. Further arguments go to the game.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 GAME-FOLDER [arguments...]" >&2
  exit 2
fi
if [ ! -d "$1" ]; then
  echo "$0: no game folder \"$1\"" >&2
  exit 2
fi
if [ ! -f "$1/main.cs" ]; then
  echo "$0: the game folder \"$1\" has no main.cs" >&2
  exit 2
fi
game=$(realpath "$1")
shift
cd "$(dirname "$0")/.."
tools/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORBRIX_TESTS=OFF
cmake --build build -j "$(nproc)" --target orbrix
echo "Running $game; the game writes its log (setLogMode) to $game/console.log"
status=0
build/orbrix -project "$game" "$@" || status=$?
echo "The game ended with status $status; its log: $game/console.log"
exit "$status"
