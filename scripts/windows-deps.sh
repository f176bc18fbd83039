#!/usr/bin/env bash
# Builds the libraries of the Windows build (Qt's Core, Gui, Widgets and Test, ICU, Oniguruma,
# GoogleTest) for x86_64-w64-mingw32 from Debian's own source packages, of the same versions as
# the host's -dev packages, and installs the cross compiler and wine.
#   scripts/windows-deps.sh            builds what the cache lacks; prints the prefix last
#   scripts/windows-deps.sh --prefix   prints the prefix only (nothing is built)
# The cache (VELMORA_WINDOWS_CACHE, by default /var/cache/velmora-windows) lies outside the
# checkout, so later runs and other clones reuse it. Each prefix is named after the versions of
# the source packages and of the compiler, and is used only once complete; nothing is
# downloaded from anywhere but Debian's archive.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${VELMORA_WINDOWS_CACHE:-/var/cache/velmora-windows}
triple=x86_64-w64-mingw32
jobs=${VELMORA_JOBS:-$(nproc)}

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

"$here/scripts/install-deps.sh"
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 \
  dpkg-dev xz-utils xvfb xauth zip

# The source packages built, each at the version of the host package it stands beside: Qt's
# host tools (moc, rcc, uic) must be of the very version of the Qt they generate code for.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
sources=(
  "qt6-base=$(source_version qt6-base-dev)"
  "icu=$(source_version libicu-dev)"
  "libonig=$(source_version libonig-dev)"
  "googletest=$(source_version libgtest-dev)"
)
compiler=$($triple-g++-posix -dumpfullversion)
# Raised whenever what this script builds, or how, changes.
recipe=1
key=$(printf '%s\n' "${sources[@]}" "mingw-w64-g++=$compiler" "recipe=$recipe" |
  sha256sum | cut -c1-12)
prefix="$cache/prefix-$key"
if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix" >"$cache/current"
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
mkdir -p "$work" "$cache/apt/sources.list.d" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
# apt-get source needs a deb-src entry for the archive the machine already uses. It lives in the
# cache's own apt folders, so the machine's apt configuration is left as it is.
for list in /etc/apt/sources.list.d/*.sources; do
  [ -f "$list" ] || continue
  sed -n '/^Types:.*\bdeb\b/,/^$/p' "$list" | sed 's/^Types:.*/Types: deb-src/'
  echo
done >"$cache/apt/sources.list.d/deb-src.sources"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$cache/apt/deb-src.list"
else
  : >"$cache/apt/deb-src.list"
fi
apt_options=(-o "Dir::Etc::SourceParts=$cache/apt/sources.list.d" -o "Dir::Etc::SourceList=$cache/apt/deb-src.list"
             -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache")
cd "$work"
if [ ! -f sources.fetched ]; then
  apt-get "${apt_options[@]}" update -qq
  apt-get "${apt_options[@]}" source -qq --only-source "${sources[@]}" >/dev/null
  touch sources.fetched
fi
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }

toolchain="$here/cmake/mingw-w64.cmake"
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELMORA_WINDOWS_DEPS="$prefix"
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)
export WINEPREFIX="$cache/wineprefix" WINEDEBUG=-all

# ICU: a host build first, whose tools make the data of the Windows build; the data is a DLL
# (icudt) beside the code's.
icu=$(srcdir icu)/source
if [ ! -f "$work/icu.done" ]; then
  rm -rf "$work/icu-host" "$work/icu-win"
  mkdir -p "$work/icu-host" "$work/icu-win"
  (cd "$work/icu-host" && "$icu/configure" --disable-tests --disable-samples >/dev/null &&
    make -s -j"$jobs" >/dev/null 2>"$work/icu-host.log")
  (cd "$work/icu-win" &&
    CC=$triple-gcc-posix CXX=$triple-g++-posix "$icu/configure" --host=$triple \
      --with-cross-build="$work/icu-host" --prefix="$prefix" --disable-tests --disable-samples \
      --disable-extras >/dev/null)
  (cd "$work/icu-win" && make -s -j"$jobs" >/dev/null 2>"$work/icu-win.log" && make -s install >/dev/null 2>&1)
  touch "$work/icu.done"
fi

# Oniguruma: a static library with its own CMake files (the tarball has no configure).
if [ ! -f "$work/onig.done" ]; then
  cmake -S "$(srcdir libonig)" -B "$work/onig-win" "${cross[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_BINARY_COMPATIBLE_POSIX_API=OFF >/dev/null
  cmake --build "$work/onig-win" --parallel "$jobs" >/dev/null
  cmake --install "$work/onig-win" >/dev/null
  touch "$work/onig.done"
fi

# GoogleTest, static.
if [ ! -f "$work/gtest.done" ]; then
  cmake -S "$(srcdir googletest)" -B "$work/gtest-win" "${cross[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$work/gtest-win" --parallel "$jobs" >/dev/null
  cmake --install "$work/gtest-win" >/dev/null
  touch "$work/gtest.done"
fi

# Qt: Core, Gui, Widgets and Test with the host's own tools of the same version. Debian's tarball
# lacks the tablet header, so tablet events are off; the Windows platform plugin of this version
# does not build without OpenGL, so desktop OpenGL stays on. Everything the program does not use
# is left out.
if [ ! -f "$work/qt.done" ]; then
  host_cmake=$(dirname "$(dirname "$(find /usr/lib -path '*/cmake/Qt6/Qt6Config.cmake' | head -n 1)")")
  cmake -S "$(srcdir qt6-base)" -B "$work/qt-win" "${cross[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
    -DFEATURE_icu=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_opengl_desktop=ON -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_sql_sqlite=OFF \
    >"$work/qt-configure.log" 2>&1 || { tail -n 40 "$work/qt-configure.log"; exit 1; }
  cmake --build "$work/qt-win" --parallel "$jobs" >"$work/qt-build.log" 2>&1 ||
    { grep -m 20 -B 2 -A 8 'error' "$work/qt-build.log"; exit 1; }
  cmake --install "$work/qt-win" >/dev/null
  touch "$work/qt.done"
fi

# The licence texts of what the Windows zip ships, from the same sources.
licences="$prefix/share/licenses"
mkdir -p "$licences/qt6-base" "$licences/icu" "$licences/oniguruma"
cp "$(srcdir qt6-base)"/LICENSES/LGPL-3.0-only.txt "$(srcdir qt6-base)"/LICENSES/GPL-3.0-only.txt \
  "$(srcdir qt6-base)"/debian/copyright "$licences/qt6-base/"
cp "$icu/../LICENSE" "$licences/icu/LICENSE"
cp "$(srcdir libonig)"/COPYING "$licences/oniguruma/COPYING"

touch "$prefix/.complete"
echo "$prefix" >"$cache/current"
rm -rf "$work"
echo "$prefix"
