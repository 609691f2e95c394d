#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real program in a real X window on a prefix of its own and checks that the main window
# appears with its title and that the start-up writes the catalogue files into the start folder.
set -euo pipefail
program="$1" title="$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
defs="$work/prefix/drive_c/users/Public/Documents/MikroElektronika/mikroC PRO for PIC/Defs"
mkdir -p "$defs" "$work/prefix/dosdevices"
ln -s ../drive_c "$work/prefix/dosdevices/c:"
printf '<MCU>\r\n<LIBRARIES>\r\n<ALIAS>ADC</ALIAS>\r\n<ALIAS>CAN</ALIAS>\r\n</Libraries>\r\n' >"$defs/P18F452.mlk"
# A copy, so that its settings file lands in the test's folder and not beside the build.
cp "$program" "$work/Chipsift"
cd "$work"

WINEPREFIX="$work/prefix" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  title="$1"
  ./Chipsift & pid=$!
  found=""
  for _ in $(seq 150); do
    if xwininfo -root -tree | grep -qF "\"$title\"" && [ -s "mC - PIC_libs.txt" ]; then
      found=yes; break
    fi
    sleep 0.1
  done
  kill "$pid"; wait "$pid" 2>/dev/null || true
  [ -n "$found" ] || { echo "no main window or no catalogue files"; xwininfo -root -tree | grep -i chipsift || true; ls -la; exit 1; }
' bash "$title"
[ "$(cat "mC - PIC_mcus.txt")" = $'P18F452\r' ] || { echo "unexpected MCU catalogue"; exit 1; }
[ "$(cat "mC - PIC_libs.txt")" = $'ADC\r\nCAN\r' ] || { echo "unexpected library catalogue"; exit 1; }
grep -q 'Value=0' Chipsift.ini || { echo "settings file not written"; exit 1; }
echo "main window shown; catalogue and settings files written"
