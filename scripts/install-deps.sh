#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Chipsift needs to build, test and run, through sudo for an ordinary
# user; quick when all are present.
#   install-deps.sh [PACKAGE...]    (more packages, for the Windows build's scripts)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-svg-dev libgl-dev libicu-dev
  fonts-liberation fonts-wine
  xvfb xauth x11-utils xdotool poppler-utils
  python3 strace
  help2man hyperfine
  clang-format clang-tidy
  dpkg-dev file desktop-file-utils appstream groff-base lintian
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Installing packages needs root, and sudo is missing: as root, run" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
