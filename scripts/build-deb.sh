#!/usr/bin/env bash
# Builds the Debian package velmora_<version>_<architecture>.deb from the tree, in the build
# folder given (./build by default, the one that ./run.sh and ./test.sh use), and prints its
# path. The package's library dependencies are read from the program itself.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")
"$here/scripts/install-deps.sh" --package
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "${VELMORA_JOBS:-$(nproc)}" --target velmora velmora_desktop_files >&2
rm -f "$build"/velmora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/velmora_*.deb
