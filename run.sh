#!/usr/bin/env bash
# Installs what is missing, builds Velmora and opens the viewer, with an optional path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target velmora
exec "$here/build/velmora" "$@"
