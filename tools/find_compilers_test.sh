#!/usr/bin/env bash
# chipsift-find-compilers on a prefix without compilers and on one with a compiler installed only
# under the earlier Windows versions' default folder.
set -euo pipefail
tool="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dosdevices"
ln -s ../drive_c "$work/dosdevices/c:"
mkdir -p "$work/drive_c/users/Public/Documents/MikroElektronika/mikroC PRO for PIC"  # no Defs folder

status=0
output=$(WINEPREFIX="$work" "$tool") || status=$?
[ "$status" -eq 1 ] && [ -z "$output" ] || { echo "empty prefix: status $status, output: $output"; exit 1; }

mkdir -p "$work/drive_c/Program Files/MikroElektronika/mikroBasic PRO for PIC32/Defs"
output=$(WINEPREFIX="$work" "$tool")
[ "$output" = $'mB - PIC32\tC:\\Program Files\\MikroElektronika\\mikroBasic PRO for PIC32\\Defs' ] \
  || { echo "unexpected output: $output"; exit 1; }
echo "no compiler, then one under Program Files, found"
