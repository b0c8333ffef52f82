#!/usr/bin/env bash
# Installs, on Debian 12, every package that building, running and testing Orbrix needs.
# Idempotent: asks apt only for what is missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config git
  googletest libgtest-dev libgmock-dev
  # engine libraries
  libsdl2-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev
  libogg-dev libvorbis-dev libtheora-dev
  libopenal-dev libopenal1
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
  libgl1 libglu1-mesa libgl1-mesa-dri
  # the desktop's web-page launcher (gotoWebPage)
  xdg-utils
  # headless display for tests
  xvfb xauth
  # X input sent to the game window by tests (XTest)
  xdotool
  # archives made by tests
  zip unzip python3
  # benchmarks compare the interpreter with Lua, and script calls with Lua calling C
  lua5.4 liblua5.4-dev
  # and the 2D scene's tick with Box2D
  libbox2d-dev
  # and the sprites' drawing with LÖVE
  love
  # and network events with ENet
  libenet-dev
  # LAN query tests bring up a network namespace's loopback device
  iproute2
  # optional fuzzing build
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

run_as_root=()
if [ "$(id -u)" -ne 0 ]; then
  run_as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -q
"${run_as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
