#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy with .clang-tidy over every source file of src/ in a configured and built tree's
# compile_commands.json (the build exports it; the build makes the moc files the sources include).
# Runs one clang-tidy per core and fails on any finding; prints how long it took.
#   scripts/clang-tidy.sh [BUILD_DIR]      build/ unless named
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build}")
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure and build first" >&2; exit 2; }

start=$SECONDS
# The compile commands are GCC's: clang does not know some of its warning options.
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
  -header-filter "^($root/src|$build/layer-includes)/" "^$root/src/.*\.cpp$"
echo "clang-tidy: $((SECONDS - start)) s"
