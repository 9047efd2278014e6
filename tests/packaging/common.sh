# Shared by the packaging tests (sourced): failures are collected and reported at the end, so one run shows
# every fault of the package, not only the first.
set -euo pipefail

# The identifier of the desktop entry, the icon and the metadata. Users' file associations name it, so it
# stays as it is.
app_id=org.keytwine.Keytwine
icon_sizes=(16 32 48 64 128 256)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_equal() {  # WHAT ACTUAL EXPECTED
    [[ "$2" == "$3" ]] || fail "$1: got '$2', expected '$3'"
}

finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "passed"
}

# Fails at once when a tool is missing: the test would otherwise prove nothing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "FAIL: '$tool' is not installed (scripts/debian-packages.txt lists its package)" >&2
            exit 1
        }
    done
}

# The one package in a folder.
the_package() {  # FOLDER
    local found=("$1"/*.deb)
    if ((${#found[@]} != 1)) || [[ ! -f "${found[0]}" ]]; then
        echo "FAIL: expected one .deb in $1, found: ${found[*]}" >&2
        exit 1
    fi
    echo "${found[0]}"
}

# The types a shared MIME-info file declares, one a line.
mime_types_of() {  # MIME-INFO-FILE
    xmllint --xpath '//*[local-name()="mime-type"]/@type' "$1" | grep -o '"[^"]*"' | tr -d '"'
}
