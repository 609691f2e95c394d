#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt 6.4.2 for 64-bit Windows (qtbase: Core, Gui, Widgets, PrintSupport, Test, Concurrent, and
# the windows, offscreen and minimal platforms, the windowsvista style, the ico image format) with
# Debian's mingw-w64 (POSIX threads), from Debian's own qt6-base source package, into a cache
# folder, for machines without a ready one. About an hour on two cores; needs root for apt.
#   scripts/build-qt-windows.sh [QT_DIR]
# QT_DIR defaults to ${XDG_CACHE_HOME:-~/.cache}/chipsift/qt6-mingw; the sources and the build stay
# in QT_DIR.build until the Qt is installed. Then build Chipsift with
#   CHIPSIFT_QT_WINDOWS=QT_DIR scripts/build-windows.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/chipsift/qt6-mingw}
prefix=$(realpath -m "$prefix")
work=$prefix.build
source_version=6.4.2+dfsg-10

if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  echo "Qt for Windows is ready in $prefix"
  exit 0
fi

# The cross compiler, CMake, and the host tools (moc, rcc, uic) of the same Qt version: the Windows
# Qt is configured with QT_HOST_PATH=/usr.
"$here/install-deps.sh" g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev qt6-base-dev-tools xz-utils
mkdir -p "$work"
cd "$work"

# Debian's source index, kept apart from the machine's own apt lists: the same archive the machine
# installs from (its first URIs line, or the first deb line).
mkdir -p apt/lists/partial
uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$uri" ] || uri=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm main" > apt/src.list
apt_src=(-o Dir::Etc::sourcelist="$work/apt/src.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$work/apt/lists")
apt-get "${apt_src[@]}" update -q >/dev/null
[ -f qt6-base_6.4.2+dfsg.orig.tar.xz ] || apt-get "${apt_src[@]}" source --download-only "qt6-base=$source_version"
if [ ! -d qtbase-everywhere-src-6.4.2 ]; then
  tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
  # Without OpenGL, Qt 6.4's Windows plugin still takes the dynamic-GL branch (the feature stays on):
  # guard it by OpenGL too.
  sed -i 's/#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    qtbase-everywhere-src-6.4.2/src/plugins/platforms/windows/qwindowswindow.cpp
fi

# Chipsift's own toolchain file, the one its Windows build uses.
# Tablet events are off: Debian's source leaves out the Wintab header that the Windows plugin needs.
cmake -S qtbase-everywhere-src-6.4.2 -B build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
  -DFEATURE_concurrent=ON -DFEATURE_testlib=ON -DFEATURE_printsupport=ON -DFEATURE_widgets=ON \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_icu=OFF -DFEATURE_directwrite3=OFF \
  -DFEATURE_tabletevent=OFF
cmake --build build --parallel
cmake --install build
# The mingw runtime DLLs a program built with this compiler needs beside it.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  # The compiler names its own (the POSIX-threads runtime, not the win32 one beside it).
  f=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
  [ -f "$f" ] || { echo "the compiler does not know $dll" >&2; exit 1; }
  cp "$f" "$prefix/bin/"
done
x86_64-w64-mingw32-strip --strip-unneeded "$prefix"/bin/*.dll "$prefix"/plugins/*/*.dll
rm -rf "$work"
echo "Qt for Windows installed in $prefix"
