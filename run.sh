#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Chipsift and starts it with its own folder as the current directory, so that its settings
# file and the "Chipsift.ini" of the Setup menu are one file. Installs missing Debian packages first
# (through sudo for an ordinary user); run as root in another user's tree, builds and runs as that user.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
source scripts/tree-owner.sh
as_tree_owner ./run.sh "$@"
cmake -S . -B build -G Ninja >/dev/null
# Everything `cmake --install build` installs, and the demo's tools.
cmake --build build --target Chipsift chipsift-query chipsift-query-man chipsift-bench chipsift-find-compilers

# The program's own lookup of installed compilers; status 2 is a prefix Wine refuses (told on stderr).
status=0
build/tools/chipsift-find-compilers >/dev/null || status=$?
[ "$status" -ne 2 ] || exit 2
workdir="$PWD/build"
if [ "$status" -ne 0 ]; then
  demo="$PWD/build/demo-prefix"
  public="$demo/drive_c/users/Public/Documents/MikroElektronika"
  if [ ! -d "$public" ]; then
    mkdir -p "$demo/dosdevices"
    ln -sfn ../drive_c "$demo/dosdevices/c:"
    build/bench/chipsift-bench --generate "$public/mikroC PRO for PIC/Defs" 120 20 --family pic >/dev/null
    build/bench/chipsift-bench --generate "$public/mikroPascal PRO for dsPIC/Defs" 60 20 --family dspic >/dev/null
    build/bench/chipsift-bench --generate "$public/mikroBasic PRO for PIC32/Defs" 30 20 --family pic32 >/dev/null
  fi
  echo "No MikroElektronika compiler found in the Wine prefix ${WINEPREFIX:-$HOME/.wine}."
  echo "Using the demo prefix $demo, made of synthetic definition files."
  export WINEPREFIX="$demo"
  # A working folder of its own, so the demo never shares settings or catalogue files with a real prefix.
  workdir="$PWD/build/demo"
  mkdir -p "$workdir"
  ln -sfn ../Chipsift "$workdir/Chipsift"
fi

cd "$workdir"
exec ./Chipsift
