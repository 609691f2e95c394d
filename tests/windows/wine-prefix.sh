#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Wine prefix that the Windows build's tests run in, fresh for each ctest run (the setup of
# the wine_prefix fixture), or with --remove takes it away again (its cleanup).
#   wine-prefix.sh PREFIX [--remove]
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all
if [ -d "$prefix" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
[ "${2:-}" = --remove ] && exit 0
mkdir -p "$prefix"
# "wine32 is missing" is a notice for 32-bit programs only; ours are 64-bit.
wineboot -i >/dev/null 2>&1
test -d "$prefix/drive_c/windows"
# Wine links the profile's folders (Desktop, Documents, ...) to the host's home; the tests' drive C:
# must hold nothing of the host's, so these become plain folders of the prefix.
for link in "$prefix"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm "$link"
    mkdir "$link"
  fi
done
