#!/usr/bin/env bash
# Installs the Debian packages Chipsift needs to build, test and run; quick when all are present.
#   install-deps.sh [PACKAGE...]    (more packages, for the Windows build's scripts)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libicu-dev
  fonts-liberation fonts-wine
  xvfb xauth x11-utils poppler-utils
  python3
  help2man hyperfine
  clang-format
  dpkg-dev file desktop-file-utils appstream groff-base
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages need root: run as root or install them with apt-get." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
