#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# chipsift-find-compilers answers as the program's Type group: a prefix without compilers, one with a
# compiler only under the earlier Windows versions' default folder (which the program, as Windows 10,
# never lists), one with a compiler under the default folder, and a relative prefix.
set -euo pipefail
tool="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dosdevices"
ln -s ../drive_c "$work/dosdevices/c:"
mkdir -p "$work/drive_c/users/Public/Documents/MikroElektronika/mikroC PRO for PIC"  # no Defs folder

expect() { # expected status, expected output, then the prefix
  local status=0 output
  output=$(WINEPREFIX="$3" "$tool" 2>&1) || status=$?
  [ "$status" -eq "$1" ] && [ "$output" = "$2" ] \
    || { echo "prefix $3: status $status, output: $output (expected $1: $2)"; exit 1; }
}

expect 1 "" "$work"
mkdir -p "$work/drive_c/Program Files/MikroElektronika/mikroBasic PRO for PIC32/Defs"
expect 1 "" "$work"
mkdir -p "$work/drive_c/users/Public/Documents/MikroElektronika/mikroPascal PRO for dsPIC/Defs"
expect 0 $'mP - dsPIC\tC:\\Users\\Public\\Documents\\MikroElektronika\\mikroPascal PRO for dsPIC\\Defs' "$work"
cd "$work/.."
expect 2 "chipsift-find-compilers: Invalid directory \"$(basename "$work")\" in WINEPREFIX: the Wine prefix must be an absolute path." "$(basename "$work")"
echo "the program's own list of compilers, and a relative prefix refused"
