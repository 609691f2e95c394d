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
