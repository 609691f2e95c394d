#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed launcher as a command: --help and --version print and exit, and without a display it
# says so in one line and exits 1; none of them starts the program or makes the working folder.
set -euo pipefail
cmake="$1" build="$2" version="$3"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr >/dev/null
launcher="$work/root/usr/bin/chipsift"
mkdir "$work/home"

# check NAME EXPECTED-STATUS STDOUT-PATTERN STDERR-PATTERN STDERR-LINES [ARGUMENT...]: runs the launcher
# with an empty environment but HOME, as from a terminal without a desktop session; an empty pattern
# asks for an empty output.
matches() { if [ -z "$1" ]; then [ ! -s "$2" ]; else grep -qE "$1" "$2"; fi; }
check() {
  local name="$1" status="$2" out="$3" err="$4" lines="$5"
  shift 5
  local actual=0
  env -i HOME="$work/home" PATH=/usr/bin:/bin "$launcher" "$@" >"$work/out" 2>"$work/err" || actual=$?
  [ "$actual" -eq "$status" ] || { echo "$name: exit status $actual, expected $status"; cat "$work/err"; exit 1; }
  matches "$out" "$work/out" || { echo "$name: unexpected output:"; cat "$work/out"; exit 1; }
  matches "$err" "$work/err" || { echo "$name: unexpected error output:"; cat "$work/err"; exit 1; }
  [ "$(wc -l <"$work/err")" -eq "$lines" ] || { echo "$name: expected $lines error lines:"; cat "$work/err"; exit 1; }
  [ -z "$(ls -A "$work/home")" ] || { echo "$name: the working folder was made"; exit 1; }
}

check "--help" 0 '^Usage: chipsift ' '' 0 --help
check "-h" 0 '^Usage: chipsift ' '' 0 -h
check "--version" 0 "^chipsift $version\$" '' 0 --version
check "-v" 0 "^chipsift $version\$" '' 0 -v
check "no display" 1 '' '^chipsift: no display' 1
check "no display, Qt option" 1 '' '^chipsift: no display' 1 -name test
echo "the launcher's --help, --version and missing display answered without starting the program"
