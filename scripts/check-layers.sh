#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails on an include that goes up or sideways between the layers of src/ and lists each one:
# a layer includes only its own headers and those of the layers below it (CONTRIBUTING.md, Layers),
# and a layer on Qt Core alone none of platform/widgets. The build's include roots refuse the same
# includes (cmake/ChipsiftLayers.cmake); this check names the rule broken.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each layer and what it may include, its own folder first.
declare -A allowed=(
  [platform]="platform"
  [fileutils]="fileutils platform"
  [settings]="settings fileutils platform"
  [catalogue]="catalogue settings fileutils platform"
  [dialogs]="dialogs catalogue settings fileutils platform"
  [app]="app dialogs catalogue settings fileutils platform"
  [cli]="cli catalogue settings fileutils platform"
)
# The layers on Qt Core alone (platform/widgets apart).
coreOnly="platform fileutils settings catalogue cli"

broken=0
while IFS= read -r -d '' file; do
  layer=${file#src/}
  layer=${layer%%/*}
  [ -n "${allowed[$layer]:-}" ] || { echo "$file: in no layer"; broken=1; continue; }
  while IFS=: read -r line included; do
    target=${included%%/*}
    [ -n "${allowed[$target]:-}" ] || continue # not a layer: a Qt or system header
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "$file:$line: $layer includes $included, a layer it may not use"
      broken=1
    elif [[ $included == platform/widgets/* && $file != src/platform/widgets/* && " $coreOnly " == *" $layer "* ]]; then
      echo "$file:$line: $layer, on Qt Core alone, includes $included"
      broken=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' "$file" |
             sed -E 's/^([0-9]+):.*include[[:space:]]*["<]([^">]*)[">].*/\1:\2/')
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
exit $broken
