#!/usr/bin/env bash
# Builds the libraries of the Windows build for x86_64-w64-mingw32 from Debian's own source
# packages: Qt's Core, Gui, Widgets and Test, ICU, Oniguruma, GoogleTest, and libarchive with
# xz-utils and bzip2 (zlib is Debian's libz-mingw-w64-dev); installs the cross compiler and wine.
#   scripts/windows-deps.sh            builds what the cache lacks; prints the prefix last
#   scripts/windows-deps.sh --prefix   prints the prefix only (nothing is built)
# The cache (VELMORA_WINDOWS_CACHE, by default /var/cache/velmora-windows) lies outside the
# checkout, so later runs and other clones reuse it. Each library is built once for the version
# of the host package it stands beside (a stamp in the prefix names both) and is rebuilt when
# that version changes; nothing is downloaded from anywhere but Debian's archive.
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
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

"$here/scripts/install-deps.sh" >&2
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 libz-mingw-w64-dev \
  dpkg-dev xz-utils xvfb xauth zip liblzma-dev libbz2-dev libarchive-dev

# The prefix holds what one compiler built; each library in it has its stamp.
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
prefix="$cache/prefix-mingw-w64-g++-${compiler//[^A-Za-z0-9.+-]/_}"
if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$prefix/.built"

# source package, host package whose version it is built at, and a recipe number raised
# whenever how this script builds it changes. Qt's host tools (moc, rcc, uic) must be of the
# very version of the Qt they generate code for.
components=(
  "icu libicu-dev 1"
  "libonig libonig-dev 1"
  "googletest libgtest-dev 1"
  "qt6-base qt6-base-dev 1"
  "xz-utils liblzma-dev 1"
  "bzip2 libbz2-dev 1"
  "libarchive libarchive-dev 1"
)
stamp_of() {
  local package host recipe
  read -r package host recipe <<<"$1"
  echo "$prefix/.built/$package=$(dpkg-query -W -f='${source:Version}' "$host")-r$recipe"
}
needed=()
for component in "${components[@]}"; do
  [ -f "$(stamp_of "$component")" ] || needed+=("$component")
done
if [ ${#needed[@]} -eq 0 ]; then
  echo "$prefix" >"$cache/current"
  echo "$prefix"
  exit 0
fi

work="$cache/work"
rm -rf "$work"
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
apt-get "${apt_options[@]}" update -qq >&2
cd "$work"
# The source at the host package's version; the archive's newest when it no longer has that one
# (a package that was updated in the archive after the machine was made).
fetch_source() {
  local package=$1 version=$2
  if ! apt-get "${apt_options[@]}" source -qq --only-source "$package=$version" >/dev/null 2>&1; then
    apt-get "${apt_options[@]}" source -qq --only-source "$package" >/dev/null 2>&1
  fi
  find "$work" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1
}

toolchain="$here/cmake/mingw-w64.cmake"
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELMORA_WINDOWS_DEPS="$prefix"
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)
export WINEPREFIX="$cache/wineprefix" WINEDEBUG=-all
licences="$prefix/share/licenses"
quietly() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
}

# ICU: a host build first, whose tools make the data of the Windows build; the data is a DLL
# (icudt) beside the code's.
build_icu() {
  local source=$1/source
  mkdir -p "$work/icu-host" "$work/icu-win" "$licences/icu"
  (cd "$work/icu-host" && quietly "$work/icu-host.log" "$source/configure" --disable-tests --disable-samples &&
    quietly "$work/icu-host-make.log" make -j"$jobs")
  (cd "$work/icu-win" &&
    quietly "$work/icu-win.log" env CC=$triple-gcc-posix CXX=$triple-g++-posix "$source/configure" \
      --host=$triple --with-cross-build="$work/icu-host" --prefix="$prefix" --disable-tests \
      --disable-samples --disable-extras &&
    quietly "$work/icu-win-make.log" make -j"$jobs" && quietly "$work/icu-install.log" make install)
  cp "$1/LICENSE" "$licences/icu/LICENSE"
}

# Oniguruma: a static library with its own CMake files (the tarball has no configure).
build_libonig() {
  quietly "$work/onig.log" cmake -S "$1" -B "$work/onig-win" "${cross[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_BINARY_COMPATIBLE_POSIX_API=OFF
  quietly "$work/onig-make.log" cmake --build "$work/onig-win" --parallel "$jobs"
  quietly "$work/onig-install.log" cmake --install "$work/onig-win"
  mkdir -p "$licences/oniguruma"
  cp "$1/COPYING" "$licences/oniguruma/COPYING"
}

# GoogleTest, static; only the tests link it, so no licence is shipped.
build_googletest() {
  quietly "$work/gtest.log" cmake -S "$1" -B "$work/gtest-win" "${cross[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
  quietly "$work/gtest-make.log" cmake --build "$work/gtest-win" --parallel "$jobs"
  quietly "$work/gtest-install.log" cmake --install "$work/gtest-win"
}

# Qt: Core, Gui, Widgets and Test with the host's own tools of the same version. Debian's tarball
# lacks the tablet header, so tablet events are off; the Windows platform plugin of this version
# does not build without OpenGL, so desktop OpenGL stays on. Everything the program does not use
# is left out.
build_qt6-base() {
  local host_cmake
  host_cmake=$(dirname "$(dirname "$(find /usr/lib -path '*/cmake/Qt6/Qt6Config.cmake' | head -n 1)")")
  quietly "$work/qt-configure.log" cmake -S "$1" -B "$work/qt-win" "${cross[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
    -DFEATURE_icu=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_opengl_desktop=ON -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_sql_sqlite=OFF
  quietly "$work/qt-build.log" cmake --build "$work/qt-win" --parallel "$jobs"
  quietly "$work/qt-install.log" cmake --install "$work/qt-win"
  mkdir -p "$licences/qt6-base"
  cp "$1/LICENSES/LGPL-3.0-only.txt" "$1/LICENSES/GPL-3.0-only.txt" "$1/debian/copyright" "$licences/qt6-base/"
}

# liblzma, static, for libarchive's .xz and 7z.
build_xz-utils() {
  (cd "$1" && quietly "$work/xz.log" ./configure --host=$triple CC=$triple-gcc-posix --prefix="$prefix" \
      --enable-static --disable-shared --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo \
      --disable-lzma-links --disable-scripts --disable-doc --disable-nls &&
    quietly "$work/xz-make.log" make -j"$jobs" -C src/liblzma &&
    quietly "$work/xz-install.log" make -C src/liblzma install)
  mkdir -p "$licences/xz-utils"
  cp "$1/COPYING" "$licences/xz-utils/COPYING"
}

# libbz2, static, for libarchive's .bz2: its own makefile, of which only the library is built.
build_bzip2() {
  (cd "$1" && quietly "$work/bzip2.log" make -j"$jobs" libbz2.a CC=$triple-gcc-posix AR=$triple-ar \
      RANLIB=$triple-ranlib)
  mkdir -p "$prefix/include" "$prefix/lib" "$licences/bzip2"
  cp "$1/bzlib.h" "$prefix/include/"
  cp "$1/libbz2.a" "$prefix/lib/"
  cp "$1/LICENSE" "$licences/bzip2/LICENSE"
}

# libarchive as a DLL with zlib, liblzma and libbz2, and none of what reading the archives that
# Japanese texts come in does not need. Its configure checks run test programs, under wine.
build_libarchive() {
  quietly "$work/archive.log" cmake -S "$1" -B "$work/archive-win" "${cross[@]}" \
    -DENABLE_TEST=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF -DENABLE_LZO=OFF \
    -DENABLE_ZSTD=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DPOSIX_REGEX_LIB=NONE \
    -DENABLE_CNG=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF -DENABLE_WERROR=OFF \
    -DENABLE_ZLIB=ON -DENABLE_LZMA=ON -DENABLE_BZip2=ON -DLIBLZMA_INCLUDE_DIR="$prefix/include" \
    -DLIBLZMA_LIBRARY="$prefix/lib/liblzma.a" -DBZIP2_INCLUDE_DIR="$prefix/include" \
    -DBZIP2_LIBRARIES="$prefix/lib/libbz2.a" -DCMAKE_C_FLAGS="-DLZMA_API_STATIC"
  quietly "$work/archive-make.log" cmake --build "$work/archive-win" --parallel "$jobs"
  quietly "$work/archive-install.log" cmake --install "$work/archive-win"
  mkdir -p "$licences/libarchive"
  cp "$1/COPYING" "$licences/libarchive/COPYING"
}

for component in "${needed[@]}"; do
  read -r package host _ <<<"$component"
  echo "Building $package for Windows" >&2
  source=$(fetch_source "$package" "$(dpkg-query -W -f='${source:Version}' "$host")")
  "build_$package" "$source"
  touch "$(stamp_of "$component")"
done

echo "$prefix" >"$cache/current"
rm -rf "$work"
echo "$prefix"
