#!/usr/bin/env bash
# Debian's package checker finds no error and no warning in the .deb. The warnings it is right to give
# for this package are overridden in the package itself (/usr/share/lintian/overrides/keytwine), each
# with its reason; a new one fails here until it is mended or explained there.
#   lintian_test.sh PACKAGE-FOLDER
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
require_tools lintian
deb="$(the_package "$1")"

if ! out="$(lintian --fail-on error,warning --no-tag-display-limit "$deb" 2>&1)"; then
    fail "lintian:"$'\n'"$out"
fi
echo "$out"
finish
