#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file of ours differs from .clang-format's style; lists each place it differs.
#   scripts/check-format.sh            every C++ file under src, tests, bench, fuzz and tools
#   scripts/check-format.sh FILE...    those files only
# Fix a file with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if [ $# -gt 0 ]; then
  files=("$@")
else
  # Tracked files and new ones not yet added, but nothing .gitignore names (build trees).
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- src tests bench fuzz tools | grep -E '\.(cpp|h)$')
fi
[ ${#files[@]} -gt 0 ] || exit 0
"$clang_format" --dry-run -Werror "${files[@]}"
