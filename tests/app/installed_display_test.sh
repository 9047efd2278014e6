#!/usr/bin/env bash
# Installs Keytwine from a build tree into a temporary prefix, starts the installed launcher on a virtual
# display and, through its window with xdotool, registers both keys, encrypts a file and decodes it again.
#   installed_display_test.sh BUILD_DIR
set -euo pipefail

build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir -p "$work/files" "$work/config"
head -c 300000 /dev/urandom >"$work/files/hello.txt"
cp "$work/files/hello.txt" "$work/original"

export XDG_CONFIG_HOME="$work/config"
export LANG=C.UTF-8 LANGUAGE=en LC_ALL=C.UTF-8
cd "$work/files"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/installed_display_steps.sh" "$work/prefix/bin/keytwine" \
    "$work/files" "$work/original"
