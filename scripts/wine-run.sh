#!/usr/bin/env bash
# Runs a Windows program of the Windows build under wine: the emulator through which CTest runs
# the tests of that build. The program finds the DLLs of Qt, ICU and the mingw-w64 runtime on
# WINEPATH; wine's own messages are kept quiet, and a prefix of the cache's is used, made once.
set -euo pipefail
cache=${VELMORA_WINDOWS_CACHE:-/var/cache/velmora-windows}
deps=${VELMORA_WINDOWS_DEPS:-$(cat "$cache/current" 2>/dev/null || true)}
export WINEPREFIX=${WINEPREFIX:-$cache/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# WINEPATH takes Windows paths; wine's drive Z: is the root of the file system.
WINEPATH=
for p in "$deps/bin" "$runtime" /usr/x86_64-w64-mingw32/lib; do
  WINEPATH+="Z:${p//\//\\};"
done
export WINEPATH
# Qt's plugins (the offscreen platform of the window tests) come from the same prefix.
export QT_PLUGIN_PATH=${QT_PLUGIN_PATH:-Z:${deps//\//\\}\\plugins}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
exec wine "$@"
