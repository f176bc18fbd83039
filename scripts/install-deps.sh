#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run Velmora.
# With --package also what building and checking the Debian package needs.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libicu-dev libonig-dev libarchive-dev libgtest-dev librsvg2-bin
          fonts-ipafont-gothic fonts-ipafont-mincho fonts-symbola
          clang libfuzzer-14-dev libclang-rt-14-dev)
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev desktop-file-utils appstream lintian)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
