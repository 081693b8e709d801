#!/usr/bin/env bash
# Installs every Debian package Vellumar needs to build, run and test.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libogre-1.12-dev
  libwxgtk3.2-dev libgtk-3-dev
  libtinyxml-dev libstb-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libpolyclipping-dev
  libboost-graph-dev libboost-random-dev libboost-filesystem-dev libboost-regex-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth x11-utils imagemagick xdotool
  libgl1-mesa-dri mesa-utils
  opencollada-tools libxml2-utils python3-collada assimp-utils
  clang libfuzzer-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
