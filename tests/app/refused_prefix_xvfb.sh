#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program with a relative WINEPREFIX in a real X window: the error box says the prefix must
# be an absolute path; once it is answered the program ends with status 1 without a main window,
# and nothing is written.
set -euo pipefail
program="$1" title="$2"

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
  for _ in $(seq 600); do
    box=$(xdotool search --onlyvisible --name "^Chipsift\$" 2>/dev/null | head -1 || true)
    [ -n "$box" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$box" ] || { echo "no error box; the windows were:"; xwininfo -root -tree | grep -i chipsift; kill "$pid"; exit 1; }
  # Answered as a user answers it; the program then ends by itself.
  xdotool key --window "$box" Return
  main=""
  for _ in $(seq 600); do
    main=$(xwininfo -root -tree | grep -F "\"$1\"" || true)
    [ -z "$main" ] && kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  running=$(kill -0 "$pid" 2>/dev/null && echo yes || true)
  kill "$pid" 2>/dev/null || true
  status=0; wait "$pid" || status=$?
  [ -z "$main" ] || { echo "the main window showed: $main"; exit 1; }
  [ -z "$running" ] || { echo "the program still ran a minute after the box was answered"; exit 1; }
  [ "$status" -eq 1 ] || { echo "the program ended with status $status, not 1"; exit 1; }
' bash "$title"
[ -z "$(ls "$work" | grep -v -e '^Chipsift$' -e '^prefix$')" ] || { echo "files written:"; ls "$work"; exit 1; }
echo "relative prefix refused before the main window"
