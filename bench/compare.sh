#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole processes side by side in one hyperfine run, on a folder of definition files:
#   chipsift-query match --defs DIR --lib ADC --lib I2C --lib UART
#   the grep -l chain answering the same question (one grep per library over the files the one
#   before it kept), with letter case counting and, as the query does, ignored
#   grep -lF of a text no file holds over every file: one process reading every byte once, the floor
#   chipsift-query --version: a start that reads nothing
# and prints the query's time as a share of the chain's and of the floor's.
#
#   bench/compare.sh DIR [CHIPSIFT-QUERY] [RUNS]     (default: build/chipsift-query, 40 runs)
set -euo pipefail

dir=${1:?usage: bench/compare.sh DIR [CHIPSIFT-QUERY] [RUNS]}
here=$(cd "$(dirname "$0")" && pwd)
query=$(realpath "${2:-$here/../build/chipsift-query}")
runs=${3:-40}
for tool in hyperfine python3 grep xargs; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -x "$query" ] || { echo "no chipsift-query at $query (cmake --build build)" >&2; exit 1; }
ls "$dir"/*.mlk >/dev/null 2>&1 || { echo "no .mlk files in $dir" >&2; exit 1; }

# An empty prefix of our own: the folder is reached as Z:\..., the user's ~/.wine is not touched.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix"
export WINEPREFIX="$work/prefix"
cd "$dir"

match="$query match --defs . --lib ADC --lib I2C --lib UART"
chain="grep -lF '<ALIAS>ADC</ALIAS>' *.mlk | xargs grep -lF '<ALIAS>I2C</ALIAS>' | xargs grep -lF '<ALIAS>UART</ALIAS>'"
chain_i="grep -liF '<ALIAS>ADC</ALIAS>' *.mlk | xargs grep -liF '<ALIAS>I2C</ALIAS>' | xargs grep -liF '<ALIAS>UART</ALIAS>'"
floor="grep -lF 'no file holds this text' *.mlk"
start="$query --version"

answers=$(eval "$match" | wc -l)
echo "$(ls *.mlk | wc -l) files, $(du -sh --apparent-size . | cut -f1); answers: query $answers," \
     "chain $(eval "$chain" | wc -l), chain ignoring case $(eval "$chain_i" | wc -l)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

hyperfine --style basic --warmup 5 --runs "$runs" --ignore-failure --export-json "$work/times.json" \
  -n query "$match" -n chain "$chain" -n chain-ignoring-case "$chain_i" -n floor "$floor" -n start "$start"

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
def ms(name, key="mean"):
    return results[name][key] * 1000
print()
for name in results:
    print(f"{name:22s} mean {ms(name):6.1f} ms  median {ms(name, 'median'):6.1f} ms  min {ms(name, 'min'):6.1f} ms")
print()
for other, target in (("chain", 0.25), ("chain-ignoring-case", 0.25), ("floor", 0.5)):
    share = ms("query") / ms(other)
    print(f"query/{other}: {share:.2f} (mean; target at most {target})  min/min {ms('query', 'min') / ms(other, 'min'):.2f}")
PY
