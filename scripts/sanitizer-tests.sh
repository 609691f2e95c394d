#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the tests under the sanitizers, each in a build tree of its own (CMakePresets.json):
#   asan  every unit test (the QtTest programs) under AddressSanitizer and UndefinedBehaviorSanitizer,
#         leaks included (tests/lsan.supp names what Qt and the libraries under it keep until exit)
#   tsan  the reading threads' tests under ThreadSanitizer (tests/tsan.supp)
#
#   scripts/sanitizer-tests.sh [asan|tsan]... [-DNAME=VALUE]...   both presets unless some are named;
#                                                                  -D options go to cmake's configure
# Prints how long each preset took, building included.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=()
configure=()
for arg in "$@"; do
  case "$arg" in
    -D*) configure+=("$arg") ;;
    asan | tsan) presets+=("$arg") ;;
    *) echo "usage: $0 [asan|tsan]... [-DNAME=VALUE]..." >&2; exit 2 ;;
  esac
done
[ ${#presets[@]} -gt 0 ] || presets=(asan tsan)
if command -v ccache >/dev/null; then
  configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

for preset in "${presets[@]}"; do
  start=$SECONDS
  cmake --preset "$preset" "${configure[@]}"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  echo "$preset: built and tested in $((SECONDS - start)) s"
done
