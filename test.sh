#!/usr/bin/env bash
# Builds Chipsift and runs every test. Installs missing Debian packages first (needs root).
# Arguments go to cmake's configure, e.g. ./test.sh -DCHIPSIFT_WARNINGS_AS_ERRORS=ON as CI runs it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build
ctest --test-dir build --output-on-failure
