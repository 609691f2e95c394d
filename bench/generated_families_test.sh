#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The generator's --family option: every file it writes has a name of that family's compilers.
set -euo pipefail
bench="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() { # family, pattern every name must match
  "$bench" --generate "$work/$1" 40 2 --family "$1" >/dev/null
  local strays
  strays=$(ls "$work/$1" | grep -Ev "$2" || true)
  [ "$(ls "$work/$1" | wc -l)" -eq 40 ] && [ -z "$strays" ] || { echo "$1: $(echo $strays)"; exit 1; }
}
check pic '^P1[02268]L?F[0-9A-Z]*\.mlk$'
check dspic '^(dsPIC30F|dsPIC33F|dsPIC33E|P24F)[0-9A-Z]*\.mlk$'
check pic32 '^P32M[XZ][0-9A-Z]*\.mlk$'
echo "each family's files have its names"

# More files than a family has names: every name is written, then a clear error, not an endless search.
if "$bench" --generate "$work/all" 7000 1 --family pic32 >"$work/out" 2>&1; then
  echo "7000 files of the pic32 family: no error"; exit 1
fi
grep -q "names of this family ran out after 6956 files" "$work/out" || { cat "$work/out"; exit 1; }
[ "$(ls "$work/all" | wc -l)" -eq 6956 ] || { echo "pic32: $(ls "$work/all" | wc -l) files"; exit 1; }
echo "a family's names running out ends the generation with an error"
