#!/usr/bin/env bash
# Sets Keytwine up on a Debian 12 machine, as root:
#   scripts/setup.sh run    installs what is missing, builds, and starts the application
#   scripts/setup.sh test   installs what is missing, builds, and runs every test (plain and sanitised) and
#                           the fuzzers for about four minutes in all
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
jobs="$(nproc)"

install_packages() {
    mapfile -t wanted < <(grep -v '^\s*#' "$here/debian-packages.txt" | sed '/^\s*$/d')
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq "${missing[@]}"
    fi
}

build() {  # build DIR [cmake options...]
    local dir="$1"; shift
    cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$top/$dir" -j "$jobs"
}

case "${1:-}" in
run)
    install_packages
    build build -DKTF_BUILD_TESTS=OFF -DKTF_BUILD_BENCH=OFF
    exec "$top/build/bin/keytwine"
    ;;
test)
    install_packages
    bash "$here/check-format.sh"
    build build -DKTF_WARNINGS_AS_ERRORS=ON
    ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
    build build-sanitize -DKTF_SANITIZE=ON -DKTF_BUILD_BENCH=OFF -DKTF_WARNINGS_AS_ERRORS=ON
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" -LE 'wine|slow'
    # The fuzzers, sharing a fixed time (scripts/run-fuzzers.sh SECONDS runs each longer).
    bash "$here/run-fuzzers.sh"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
