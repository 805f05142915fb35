#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only
# those that are missing. Run as root (or with sudo available).
#   install-deps.sh [LIST...]   also the packages of each list file (one a
#                               line, "#" starts a comment), e.g. tools/fuzz-packages.txt
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libvorbis-dev libpng-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xdg-utils
  xvfb
)

for list in "$@"; do
  while read -r p _; do
    [ -n "$p" ] && [ "${p:0:1}" != "#" ] && packages+=("$p")
  done <"$list"
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
