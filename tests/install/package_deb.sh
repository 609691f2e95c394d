#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and checks that it holds the installed application with its licence and
# changelog, that dpkg-shlibdeps gave it the dependencies of the libraries the program links, and that
# lintian finds no error in it.
set -euo pipefail
cpack="$1" build="$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null)
packages=("$work"/chipsift_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "expected one package: ${packages[*]}"; exit 1; }
package="${packages[0]}"

dpkg-deb --info "$package"
depends=$(dpkg-deb --field "$package" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libqt6svg6; do
  [[ ", $depends" == *", $library "* ]] || { echo "Depends lacks $library: $depends"; exit 1; }
done

contents=$(dpkg-deb --contents "$package" | awk '{print $NF}')
for file in ./usr/bin/chipsift ./usr/libexec/chipsift/Chipsift ./usr/share/man/man1/chipsift.1.gz \
            ./usr/share/doc/chipsift/copyright ./usr/share/doc/chipsift/changelog.gz; do
  grep -qxF "$file" <<<"$contents" || { echo "the package lacks $file"; exit 1; }
done
for pattern in '^\./usr/share/applications/.*\.desktop$' '^\./usr/share/metainfo/.*\.metainfo\.xml$' \
               '^\./usr/share/icons/hicolor/scalable/apps/.*\.svg$'; do
  grep -q "$pattern" <<<"$contents" || { echo "the package lacks a file like $pattern"; exit 1; }
done

# Errors only: the warnings and notes that stay are explained in the README.
report=$(lintian --tag-display-limit 0 "$package" 2>&1 | grep -v '^N: ' || true)
echo "$report"
! grep -q '^E: ' <<<"$report" || { echo "lintian finds errors in the package"; exit 1; }
echo "package built: $(basename "$package")"
