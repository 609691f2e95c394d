#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Chipsift for 64-bit Windows on Debian with mingw-w64: the two programs and their tests,
# runs the tests under Wine, and makes the installer and the portable ZIP.
#   scripts/build-windows.sh [--no-tests] [-DNAME=VALUE]... [BUILD_DIR]
# (BUILD_DIR defaults to build-windows; -D options go to cmake's configure)
# Qt for mingw-w64 comes from CHIPSIFT_QT_WINDOWS: a Qt folder, or a tarball of one, which is
# unpacked into ${XDG_CACHE_HOME:-~/.cache}/chipsift. Without it, the Qt that
# scripts/build-qt-windows.sh builds in that cache (it builds it first when it is missing: an hour).
# Installs the Debian packages it needs first (root), as scripts/install-deps.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=1
configure=()
build=build-windows
for arg in "$@"; do
  case "$arg" in
    --no-tests) run_tests=0 ;;
    -D*) configure+=("$arg") ;;
    *) build=$arg ;;
  esac
done
cache=${XDG_CACHE_HOME:-$HOME/.cache}/chipsift

./scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools nsis wine wine64 librsvg2-bin icoutils \
  xvfb xauth xz-utils

# The Qt folder: as given, unpacked from the given tarball (again when the tarball changes), or built.
qt_from_tarball() {
  local tarball=$1 folder=$cache/qt6-mingw-unpacked
  local stamp; stamp="$(realpath "$tarball") $(stat -c '%s %Y' "$tarball")"
  if [ "$(cat "$folder/.unpacked-from" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    echo "Unpacking $tarball into $folder" >&2
    tar -C "$folder" -xJf "$tarball"
    echo "$stamp" > "$folder/.unpacked-from"
  fi
  # The tarball holds one folder, the Qt: the one with Qt's toolchain file at lib/cmake/Qt6.
  local toolchain; toolchain=$(find "$folder" -path '*/lib/cmake/Qt6/qt.toolchain.cmake' | head -1)
  realpath "${toolchain%/lib/cmake/Qt6/qt.toolchain.cmake}"
}
given=${CHIPSIFT_QT_WINDOWS:-}
if [ -z "$given" ]; then
  qt=$cache/qt6-mingw
  ./scripts/build-qt-windows.sh "$qt"
elif [ -d "$given" ]; then
  qt=$(realpath "$given")
elif [ -f "$given" ]; then
  qt=$(qt_from_tarball "$given")
else
  echo "CHIPSIFT_QT_WINDOWS=$given is neither a folder nor a tarball" >&2
  exit 1
fi
[ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] || { echo "no Qt for mingw-w64 in $qt" >&2; exit 1; }

step_start=$SECONDS
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" "${configure[@]}"
step_done() { echo "== Windows $1: $((SECONDS - step_start)) s"; step_start=$SECONDS; }
cmake --build "$build"
step_done build
if [ "$run_tests" = 1 ]; then
  ctest --test-dir "$build" --output-on-failure
  step_done tests
fi
(cd "$build" && cpack)
step_done packages
echo "Made: $(ls "$build"/Chipsift-*-windows-x64.{exe,zip})"
