#!/usr/bin/env bash
# Checks the desktop integration and the Debian package as CI does: a staged install with the
# desktop entry and the metainfo validated, the package built and linted, then installed, its
# program run (--version, and the smoke test on a file), and removed again. The install needs
# root. Takes the build folder of ./test.sh (./build by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")
"$here/scripts/install-deps.sh" --package

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" >/dev/null
desktop-file-validate "$stage"/usr/local/share/applications/*.desktop
appstreamcli validate --no-net "$stage"/usr/local/share/metainfo/*.metainfo.xml

deb=$("$here/scripts/build-deb.sh" "$build")
lintian --fail-on error "$deb"
# The search's regular expressions need Oniguruma at run time.
dpkg-deb -f "$deb" Depends | grep -q 'libonig5' || { echo "the package does not depend on libonig5" >&2; exit 1; }
# The archives shown as folders need libarchive at run time.
dpkg-deb -f "$deb" Depends | grep -q 'libarchive13' || { echo "the package does not depend on libarchive13" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
trap 'rm -rf "$stage"; "${sudo[@]}" apt-get remove -y -qq velmora >/dev/null' EXIT
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" \
  apt-get install -y -qq --no-install-recommends "./$(basename "$deb")" >/dev/null)
velmora --version
VELMORA_PROGRAM=$(command -v velmora) QT_QPA_PLATFORM=offscreen \
  "$build/tests/qt/velmora_qt_tests" --gtest_filter='ProgramSmokeTest.*'
