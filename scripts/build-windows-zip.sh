#!/usr/bin/env bash
# Builds Velmora for 64-bit Windows and packs it for Windows users:
#   scripts/build-windows-zip.sh [build-folder]    (build-windows unless told)
# prints the path of velmora-<version>-windows-x64.zip, which holds velmora.exe, every DLL it
# loads that Windows itself lacks (Qt's, its platform and style plugins, ICU's code and data,
# libarchive's, the mingw-w64 runtime), the README and the licence texts of what it ships. Unpacked anywhere,
# it runs as it is: Qt finds its plugins in the folders beside the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-windows}
triple=x86_64-w64-mingw32

prefix=$("$here/scripts/windows-deps.sh" | tail -n 1)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DVELMORA_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${VELMORA_JOBS:-$(nproc)}" --target velmora
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="velmora-$version-windows-x64"
stage="$build/zip/$name"
rm -rf "$build/zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses"

runtime=$(dirname "$($triple-g++-posix -print-libgcc-file-name)")
search=("$prefix/bin" "$runtime" "/usr/$triple/lib")
# Copies a program or DLL stripped of its debugging sections, then every DLL it imports that is
# found among the libraries built here; the rest are Windows' own.
copy_with_dependencies() {
  local file=$1 into=$2
  local target
  target="$into/$(basename "$file")"
  [ -e "$target" ] && return 0
  $triple-strip -o "$target" "$file"
  local dll
  for dll in $($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    for folder in "${search[@]}"; do
      if [ -f "$folder/$dll" ]; then
        copy_with_dependencies "$folder/$dll" "$stage"
        break
      fi
    done
  done
}
copy_with_dependencies "$build/velmora.exe" "$stage"
copy_with_dependencies "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms"
copy_with_dependencies "$prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles"
# ICU loads its data library by name, not by import.
copy_with_dependencies "$(ls "$prefix"/bin/icudt*.dll)" "$stage"

cp "$here/README.md" "$stage/README.md"
cp "$here/desktop/copyright" "$stage/licenses/velmora.txt"
for package in qt6-base icu oniguruma libarchive xz-utils bzip2; do
  mkdir -p "$stage/licenses/$package"
  cp "$prefix/share/licenses/$package/"* "$stage/licenses/$package/"
done
# The runtime of mingw-w64: GCC's libraries (GPL with the runtime library exception) and
# winpthreads.
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64.txt"
# zlib1.dll is Debian's build of zlib for mingw-w64, which libarchive loads.
cp /usr/share/doc/libz-mingw-w64/copyright "$stage/licenses/zlib.txt"

zip="$build/$name.zip"
rm -f "$zip"
(cd "$build/zip" && zip -q -r -9 "$zip" "$name")
echo "$zip"
