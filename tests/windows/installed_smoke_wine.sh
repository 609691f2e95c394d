#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer as a user runs it, in a fresh Wine prefix: silent (/S), for this user only. Then the
# installed Chipsift.exe, started as its Start-menu entry starts it (in its own folder), shows its
# window in a real X window and renews a compiler type's lists from the definition files at the
# type's default folder, and chipsift-query.exe answers a match on them. The silent uninstaller
# removes the program and its entry but leaves the user's settings and catalogue files.
#   installed_smoke_wine.sh CPACK BUILD_DIR WINDOW_TITLE
# The installer is made with CPACK from BUILD_DIR, unless CHIPSIFT_INSTALLER names one made from it
# already (CI's package step, which runs just before the tests).
set -euo pipefail
cpack="$1" build="$2" title="$3"

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "$*"; exit 1; }

installer=${CHIPSIFT_INSTALLER:-}
if [ -z "$installer" ]; then
  "$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
  installer=$(ls "$work"/package/Chipsift-*-windows-x64.exe)
fi
wineboot -i >/dev/null 2>&1
wine "$installer" /S
wineserver -w

profile=$(echo "$WINEPREFIX"/drive_c/users/"${USER:-$(id -un)}")
programs="$profile/AppData/Local/Programs/Chipsift"
for file in Chipsift.exe chipsift-query.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    imageformats/qico.dll licenses/Qt/LGPL-3.0.txt licenses/Qt/Qt-source.txt; do
  [ -f "$programs/$file" ] || fail "not installed: $file"
done
[ -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Chipsift.lnk" ] || fail "no Start-menu entry"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Chipsift'
wine reg query "$key" /v UninstallString | grep -qi 'Programs\\Chipsift\\Uninstall.exe' \
  || fail "no uninstaller in the user's installed apps"

defs="$WINEPREFIX/drive_c/users/Public/Documents/MikroElektronika/mikroC PRO for PIC/Defs"
mkdir -p "$defs"
printf '<MCU>\r\n<LIBRARIES>\r\n<ALIAS>ADC</ALIAS>\r\n<ALIAS>CAN</ALIAS>\r\n</Libraries>\r\n' >"$defs/P18F452.mlk"
printf '<MCU>\r\n<LIBRARIES>\r\n<ALIAS>ADC</ALIAS>\r\n<ALIAS>UART</ALIAS>\r\n</Libraries>\r\n' >"$defs/P16F877A.mlk"

# The Wine session of the commands above has a desktop without a display, and a program started
# while it lingers joins it and shows no window: the program starts a session of its own in Xvfb.
wineserver -w

# Started in its own folder, as the Start-menu entry starts it: the start-up renews the lists of the
# type whose Defs folder exists and writes them, and the settings file, beside the program. Its last
# step stores the selected type's caption in the settings file; the wait ends there, and on a loaded
# machine (Wine's start alone can take a minute) it waits up to ten minutes.
(cd "$programs" && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  title="$1"
  wine Chipsift.exe & pid=$!
  seen() {
    window=$(grep -cF "\"$title\"" <<<"$(xwininfo -root -tree 2>&1)" || true)
    caption=$(grep -s "^Caption=" Chipsift.ini || true)
  }
  found="" ended=""
  while [ $SECONDS -lt 600 ]; do
    seen
    if [ "$window" -gt 0 ] && [ -s "mC - PIC_mcus.txt" ] && [ -s "mC - PIC_libs.txt" ] && [ -n "$caption" ]; then
      found=yes; break
    fi
    kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.2
  done
  seen
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$found" ] && exit 0
  echo "after $SECONDS s the start-up had not ended: the program ${ended:+had ended}${ended:-still ran}," \
       "main windows titled \"$title\": $window, stored caption: ${caption:-none}; the program folder held:"
  ls -la
  echo "Chipsift.ini:"; cat Chipsift.ini 2>/dev/null || echo "(none)"
  exit 1
' bash "$title")
[ "$(cat "$programs/mC - PIC_mcus.txt")" = $'P16F877A\r\nP18F452\r' ] || fail "unexpected MCU catalogue"
[ "$(cat "$programs/mC - PIC_libs.txt")" = $'ADC\r\nCAN\r\nUART\r' ] || fail "unexpected library catalogue"
grep -q 'Value=' "$programs/Chipsift.ini" || fail "settings file not written beside the program"

# Into a pipe the answer is UTF-8, one MCU a line.
answer=$(wine "$programs/chipsift-query.exe" match --type mc-pic --lib adc --lib CAN)
[ "$answer" = "P18F452" ] || fail "chipsift-query match answered: $answer"
answer=$(wine "$programs/chipsift-query.exe" match --lib ADC)
[ "$answer" = $'P16F877A\nP18F452' ] || fail "chipsift-query match on the selected type answered: $answer"

wine "$programs/Uninstall.exe" /S
wineserver -w
[ ! -e "$programs/Chipsift.exe" ] && [ ! -e "$programs/platforms" ] || fail "the uninstaller left the program"
[ -f "$programs/Chipsift.ini" ] && [ -f "$programs/mC - PIC_libs.txt" ] || fail "the uninstaller took the user's files"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left its entry"
echo "installed silently; window shown, lists renewed from the default Defs folder; query answered; uninstalled"
