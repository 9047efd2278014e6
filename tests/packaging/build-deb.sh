#!/usr/bin/env bash
# Makes the .deb from a build folder, as a release does (`cpack -G DEB`), into OUT/package, and stages it
# into OUT/root with stage-deb.sh:   build-deb.sh BUILD-DIR OUT
# The build's targets must be built: CPack installs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"
out="$2"

rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/package" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
debs=("$out/package"/*.deb)
bash "$here/stage-deb.sh" "${debs[0]}" "$out/root"
