#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a throw-away folder and checks what a desktop reads: the menu entry and the metainfo
# pass their validators, the entry's launcher and icon are installed, the licence and the version agree
# between them, and every command has a compressed man page that groff reads without a warning.
set -euo pipefail
cmake="$1" build="$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work" "$cmake" --install "$build" --prefix /usr >/dev/null
usr="$work/usr"

entries=("$usr"/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || { echo "expected one menu entry: ${entries[*]}"; exit 1; }
desktop-file-validate "${entries[0]}"
# Also finds that the metainfo's launchable names the installed menu entry.
appstreamcli validate-tree --no-net "$work"

# One licence everywhere: the metainfo's is the copyright file's, and the metainfo's latest release is
# the version the launcher reports.
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
licence=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "${metainfo[0]}")
[ -n "$licence" ] && grep -qx "License: $licence" "$usr/share/doc/chipsift/copyright" \
  || { echo "the metainfo's licence '$licence' is not the copyright file's"; exit 1; }
release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "${metainfo[0]}" | head -1)
[ "chipsift $release" = "$(QT_QPA_PLATFORM=offscreen "$usr/bin/chipsift" --version)" ] \
  || { echo "the metainfo's latest release '$release' is not the launcher's version"; exit 1; }

# The entry starts the launcher by its full path.
[ "$(sed -n 's/^Exec=//p' "${entries[0]}")" = '"/usr/bin/chipsift"' ] || { echo "unexpected Exec"; exit 1; }
[ "$(sed -n 's/^TryExec=//p' "${entries[0]}")" = /usr/bin/chipsift ] || { echo "unexpected TryExec"; exit 1; }
[ -x "$usr/bin/chipsift" ] || { echo "the launcher is not installed"; exit 1; }
icon=$(sed -n 's/^Icon=//p' "${entries[0]}")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "the menu entry's icon $icon is not installed"; exit 1; }

for program in "$usr"/bin/*; do
  page="$usr/share/man/man1/$(basename "$program").1.gz"
  [ -f "$page" ] || { echo "no compressed man page for $(basename "$program")"; exit 1; }
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

# The query's page: the headings of its --help are sections, each example command is a line of its
# own, and it points to the window's page.
query=$(zcat "$usr/share/man/man1/chipsift-query.1.gz" | groff -man -Tascii -P-cbou -rLL=120n)
for section in COMMANDS OUTPUT "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" <<<"$query" || { echo "chipsift-query.1 lacks the section $section"; exit 1; }
done
for example in '$ chipsift-query show P18F4550 --type mc-pic' \
               '$ chipsift-query mcus --defs ~/defs --prefix P18 --format json'; do
  grep -qx " *$(sed 's/[$.~*]/\\&/g' <<<"$example")" <<<"$query" \
    || { echo "chipsift-query.1: the example is not a line of its own: $example"; exit 1; }
done
grep -A1 -x "SEE ALSO" <<<"$query" | grep -q "chipsift(1)" || { echo "chipsift-query.1 does not point to chipsift(1)"; exit 1; }
echo "menu entry, metainfo and man pages valid"
