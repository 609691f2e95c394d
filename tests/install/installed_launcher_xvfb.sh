#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a throw-away folder (blanks in its name) and starts the installed program as a user
# would: the menu entry's command, run by an ordinary user with a home of its own and the default
# Wine prefix in it, in a real X window. The main window appears with the program's icon, and every
# file the program writes is in the user's working folder: nothing beside the installed program,
# nothing in the folder the launcher was started from. A second start, with XDG_DATA_HOME set and a
# link left by an older installation, works in that folder and mends the link; a third start in the
# first folder finds its link in place.
set -euo pipefail
cmake="$1" build="$2" title="$3"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
root="$work/install root"
prefix="/opt/chip sift"
DESTDIR="$root" "$cmake" --install "$build" --prefix "$prefix" >/dev/null
installed="$root$prefix"
program=$(readlink -f "$installed/libexec/chipsift/Chipsift")
# The menu entry's command: the launcher's full path, quoted for its blank.
exec_line=$(sed -n 's/^Exec=//p' "$installed"/share/applications/*.desktop)
# Docks match windows to the entry by this class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$installed"/share/applications/*.desktop)
[ -n "$wm_class" ] || { echo "the menu entry names no window class"; exit 1; }
[ "$exec_line" = "\"$prefix/bin/chipsift\"" ] || { echo "unexpected Exec: $exec_line"; exit 1; }
command="$root$prefix/bin/chipsift"

home="$work/home of a user"
start="$work/start folder"
defs="$home/.wine/drive_c/users/Public/Documents/MikroElektronika/mikroC PRO for PIC/Defs"
mkdir -p "$start" "$defs" "$home/.wine/dosdevices"
ln -s ../drive_c "$home/.wine/dosdevices/c:"
printf '<MCU>\r\n<LIBRARIES>\r\n<ALIAS>ADC</ALIAS>\r\n<ALIAS>CAN</ALIAS>\r\n</Libraries>\r\n' >"$defs/P18F452.mlk"

# Run by root (as CI does), the test starts the program as nobody, who then owns the installation
# and the start folder too: a file written there by mistake would be written, and found below.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$root" "$start" "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
untouched() { find "$root" "$start" -printf '%p %s %T@\n' | sort; }
before=$(untouched)

# start_in FOLDER [XDG_DATA_HOME]: starts the menu entry's command from the start folder with an
# argument for Qt (the window's resource name), waits for the main window and the catalogue files in
# FOLDER, and checks the window's class (the menu entry's StartupWMClass) and icon.
start_in() {
  local folder="$1"
  local environment=(PATH=/usr/bin:/bin HOME="$home")
  [ $# -lt 2 ] || environment+=(XDG_DATA_HOME="$2")
  (cd "$start" && "${as_user[@]}" env -i "${environment[@]}" \
     xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    command="$1" folder="$2" title="$4"
    "$command" -name "chipsift test" & pid=$!
    window=""
    for _ in $(seq 150); do
      window=$(xwininfo -root -tree | awk -v title="\"$title\"" "index(\$0, title) {print \$1; exit}")
      [ -n "$window" ] && [ -s "$folder/mC - PIC_libs.txt" ] && break
      window=""
      kill -0 "$pid" 2>/dev/null || { echo "the program ended at start"; exit 1; }
      sleep 0.1
    done
    properties=$([ -z "$window" ] || xprop -id "$window" WM_CLASS _NET_WM_ICON | head -2)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    [ -n "$window" ] || { echo "no main window or no catalogue files in $folder"; ls -la "$folder" || true; exit 1; }
    grep -qF "WM_CLASS(STRING) = \"chipsift test\", \"$3\"" <<<"$properties" \
      || { echo "the argument did not reach the program or the class is not the entry'"'"'s: $properties"; exit 1; }
    grep -q "Icon (" <<<"$properties" || { echo "the window has no icon: $properties"; exit 1; }
  ' bash "$command" "$folder" "$wm_class" "$title")
}

# check_folder FOLDER: the link to the installed program, the settings and catalogue files.
check_folder() {
  local folder="$1"
  [ "$(readlink "$folder/Chipsift")" = "$program" ] || { echo "$folder/Chipsift does not link the program"; exit 1; }
  grep -q '^Value=0' "$folder/Chipsift.ini" || { echo "no settings file in $folder"; exit 1; }
  [ "$(cat "$folder/mC - PIC_mcus.txt")" = $'P18F452\r' ] || { echo "unexpected MCU catalogue in $folder"; exit 1; }
  [ "$(cat "$folder/mC - PIC_libs.txt")" = $'ADC\r\nCAN\r' ] || { echo "unexpected library catalogue in $folder"; exit 1; }
}

start_in "$home/.local/share/chipsift"
check_folder "$home/.local/share/chipsift"

data="$home/data of the user"
mkdir -p "$data/chipsift"
ln -s "/opt/older chipsift/libexec/chipsift/Chipsift" "$data/chipsift/Chipsift"
[ ${#as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$data"
start_in "$data/chipsift" "$data"
check_folder "$data/chipsift"

# Again in the first folder, whose link is in place.
start_in "$home/.local/share/chipsift"
check_folder "$home/.local/share/chipsift"

[ "$(untouched)" = "$before" ] || { echo "files written beside the program or in the start folder:";
                                     diff <(echo "$before") <(untouched) || true; exit 1; }
echo "installed program started from the menu entry's command; its files are in the user's folder"
