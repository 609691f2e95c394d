#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a QtTest program built for Windows under Wine: ctest's cross-compiling emulator.
#   wine-test.sh PREFIX QT_DIR PROGRAM.exe [ARGS...]
# PREFIX is the run's Wine prefix (wine-prefix.sh makes it), QT_DIR the Qt for mingw-w64 whose DLLs
# and plugins the program loads. QtTest's report does not reach a redirected stdout under Wine, so it
# goes to a file that is printed afterwards. The exit status is the program's: the failure count.
set -uo pipefail
prefix=$1 qt=$2 program=$3
shift 3
windowsPath() { printf 'Z:%s' "${1//\//\\}"; }

export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEPATH=$(windowsPath "$qt/bin")
# Wine hands no QT_* variable of the host to the program, only WINEQT_* ones, under the name without WINE.
export WINEQT_PLUGIN_PATH=$(windowsPath "$qt/plugins")
export WINEQT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
report=$(mktemp --suffix=.txt)
trap 'rm -f "$report"' EXIT
wine "$program" "$@" -o "$(windowsPath "$report"),txt"
status=$?
cat "$report"
exit $status
