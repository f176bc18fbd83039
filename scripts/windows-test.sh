#!/usr/bin/env bash
# The Windows build, tested under wine: builds the Windows libraries when the cache lacks them
# (scripts/windows-deps.sh), builds Velmora and its tests for Windows in build-windows, runs the
# tests with wine as CMake's cross-compiling emulator (the window tests on Qt's offscreen
# platform), then starts the real velmora.exe of the Windows zip under wine inside Xvfb on
# Shift-JIS files and checks that the window shows each: its caption and its first heading.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-windows"
jobs=${VELMORA_JOBS:-$(nproc)}
export VELMORA_WINDOWS_CACHE=${VELMORA_WINDOWS_CACHE:-/var/cache/velmora-windows}

prefix=$("$here/scripts/windows-deps.sh" | tail -n 1)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DVELMORA_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
# The wine prefix is made before the tests start, not by the first of them at once.
"$here/scripts/wine-run.sh" cmd /c exit 0
# One wineserver serves every wine process of the run, so with a test on every core a window
# test's timer can wait far longer than it would on Windows: half as many at once, and a test
# that fails is run once more (one that fails twice fails the step).
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel $(((jobs + 1) / 2)) \
  --timeout 600 --repeat until-pass:2

# The real program, as a Windows user gets it.
zip=$("$here/scripts/build-windows-zip.sh" "$build" | tail -n 1)
program="$build/zip/$(basename "$zip" .zip)/velmora.exe"
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
mkdir -p "$files/資料"
# "日本語の見出し", a blank line, "本文です。" in code page 932; the second file's name holds
# Hangul, which code page 932 lacks: it is shown as 〓 and still opens.
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\xa9\x8f\x6f\x82\xb5\r\n\r\n\x96\x7b\x95\xb6\x82\xc5\x82\xb7\x81\x42\r\n' \
  >"$files/資料/見出し.txt"
cp "$files/資料/見出し.txt" "$files/資料/한글.txt"
windows_path() { echo "Z:${1//\//\\}"; }
check_shows() {
  local path=$1 caption=$2
  local output
  output=$(LANG=C.UTF-8 VELMORA_WINE_ALONE=1 VELMORA_PROBE="shown;quit" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$here/scripts/wine-run.sh" "$program" "$path" 2>/dev/null | tr -d '\r' | sed -n 's/^probe shown //p')
  local expected="caption=$caption - Velmora ver.1.13 first=日本語の見出し"
  if [ "$output" != "$expected" ]; then
    echo "velmora.exe on $path showed:"
    echo "  ${output:-(no window)}"
    echo "expected:"
    echo "  $expected"
    exit 1
  fi
  echo "velmora.exe shows $path"
}
check_shows "$(windows_path "$files/資料/見出し.txt")" "$(windows_path "$files/資料/見出し.txt")"
check_shows "$(windows_path "$files/資料/한글.txt")" "$(windows_path "$files/資料/〓〓.txt")"
echo "$zip"
