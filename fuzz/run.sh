#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for a bounded time, then feeds each the
# large bad inputs (50 MB on one line, cut UTF-8, odd UTF-16, no markers). Not part of ./test.sh.
#
#   fuzz/run.sh [SECONDS] [TARGET...]   SECONDS of fuzzing per target (default 180), every target
#                                       unless some are named (definition_reader, text_file,
#                                       library_block, parallel_reads)
#
# Crash inputs land in build-fuzz/crashes/<target>/; replay one with
#   build-fuzz/fuzz_<target> build-fuzz/crashes/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(definition_reader text_file library_block parallel_reads)

# clang and its libFuzzer runtime (Debian puts the runtime in a package of its own).
packages=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages need root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=build-fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# The large inputs, made once.
big="$build/big-inputs"
if [ ! -d "$big" ]; then
  mkdir -p "$big"
  python3 - "$big" <<'PY'
import sys, os
d = sys.argv[1]
def put(name, data):
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data)
put('one-line-50mb.mlk', b'<LIBRARIES>' + b'<ALIAS>' * (50 * 1024 * 1024 // 7))
put('alias-line-50mb.mlk', b'<LIBRARIES>\r\n<ALIAS>' + b'x' * (50 * 1024 * 1024))
put('no-markers-20mb.mlk', b'<ALIAS>CAN</ALIAS>\r\n' * (1024 * 1024))
put('cut-utf8.mlk', b'\xef\xbb\xbf<LIBRARIES>\r\n<ALIAS>\xe2\x82')
put('odd-utf16le.mlk', b'\xff\xfe' + '<LIBRARIES>\r\n<ALIAS>CAN'.encode('utf-16-le') + b'\x00')
put('empty.mlk', b'')
put('binary.mlk', bytes(range(256)) * 4096)
PY
fi

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  echo "== $target: fuzzing for $seconds s"
  "$build/fuzz_$target" "$corpus" fuzz/seeds -dict=fuzz/definition.dict -max_len=16384 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -artifact_prefix="$crashes/" -print_final_stats=1 || status=1
  echo "== $target: large bad inputs"
  "$build/fuzz_$target" "$big"/* -timeout=120 -rss_limit_mb=4096 -artifact_prefix="$crashes/" || status=1
done
exit $status
