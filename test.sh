#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Chipsift and runs every test. Installs missing Debian packages first (through sudo for an
# ordinary user); run as root in another user's tree, builds and tests as that user.
# Arguments go to cmake's configure, e.g. ./test.sh -DCHIPSIFT_WARNINGS_AS_ERRORS=ON as CI runs it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
source scripts/tree-owner.sh
as_tree_owner ./test.sh "$@"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
cmake --build build
ctest --test-dir build --output-on-failure
