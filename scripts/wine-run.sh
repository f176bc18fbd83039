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
# With VELMORA_WINE_ALONE=1 the program finds only what lies beside it, as on a Windows
# machine that has nothing installed: the check that the zip holds all it needs.
if [ "${VELMORA_WINE_ALONE:-}" != 1 ]; then
  # WINEPATH takes Windows paths; wine's drive Z: is the root of the file system.
  WINEPATH=
  for p in "$deps/bin" "$runtime" /usr/x86_64-w64-mingw32/lib; do
    WINEPATH+="Z:${p//\//\\};"
  done
  export WINEPATH
  # Qt's plugins (the offscreen platform of the window tests) come from the same prefix.
  export QT_PLUGIN_PATH=${QT_PLUGIN_PATH:-Z:${deps//\//\\}\\plugins}
fi
# The prefix is made once, by whichever run comes first; the others wait for it.
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
) 9>"$WINEPREFIX.lock"
# The program's output goes through files: the wineserver and the prefix's desktop and services,
# started by the first program that needs them, inherit its output and keep it open while they
# run, and CTest would wait for the end of that output until the whole run is over. The output
# is passed on also when the run is stopped (a test's timeout).
out=$(mktemp)
err=$(mktemp)
finish() {
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
}
trap finish EXIT
wine "$@" >"$out" 2>"$err" </dev/null &
program=$!
trap 'kill "$program" 2>/dev/null; exit 143' TERM INT
status=0
wait "$program" || status=$?
exit "$status"
