#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program with a relative WINEPREFIX in a real X window: the error box says the prefix must
# be an absolute path, the main window never shows, and nothing is written.
set -euo pipefail
program="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix/drive_c/users/Public/Documents/MikroElektronika/mikroC PRO for PIC/Defs" "$work/prefix/dosdevices"
ln -s ../drive_c "$work/prefix/dosdevices/c:"
cp "$program" "$work/Chipsift"
cd "$work"

# From its own folder, "prefix" would find the compiler until the first change of folder.
WINEPREFIX=prefix xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  ./Chipsift & pid=$!
  box=""
  for _ in $(seq 150); do
    box=$(xwininfo -root -tree | grep -F "\"Chipsift\": (" || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  sleep 0.3
  main=$(xwininfo -root -tree | grep "Chipsift/dsPIC/PIC32" || true)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  [ -n "$box" ] || { echo "no error box"; exit 1; }
  [ -z "$main" ] || { echo "the main window showed: $main"; exit 1; }
'
[ -z "$(ls "$work" | grep -v -e '^Chipsift$' -e '^prefix$')" ] || { echo "files written:"; ls "$work"; exit 1; }
echo "relative prefix refused before the main window"
