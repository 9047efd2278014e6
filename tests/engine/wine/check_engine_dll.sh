#!/usr/bin/env bash
# Checks the built ktfengine.dll without running it: a 64-bit PE DLL that exports exactly the public
# header's names, undecorated, as its module-definition file lists them, and that imports nothing but DLLs
# every Windows has (the compiler's runtime is linked in).
#   check_engine_dll.sh OBJDUMP DLL DEF HEADER
set -euo pipefail

objdump="$1" dll="$2" def="$3" header="$4"
here="$(dirname "$0")"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Prints the difference of two sorted lists given as files, or nothing when they are equal.
compare() {
    diff "$1" "$2" | sed -n 's/^[<>] .*/  &/p' || true
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/header_exports.sh" "$header" >"$work/header"
"$objdump" -p "$dll" >"$work/dump"

grep -q 'file format pei-x86-64' <("$objdump" -f "$dll") || fail "$dll is not a 64-bit PE file"

# The export table's names: the lines of its name pointer table.
awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
     table && /^[ \t]*\[ *[0-9]+\] / { print $NF; next }
     table { table = 0 }' "$work/dump" | LC_ALL=C sort >"$work/exports"
differences="$(compare "$work/header" "$work/exports")"
[[ -z "$differences" ]] || fail "the DLL's exports differ from the header's (< header, > DLL):"$'\n'"$differences"

# The module-definition file: the names after EXPORTS, comments and blank lines aside.
sed -n '/^EXPORTS/,$p' "$def" | sed '1d; s/;.*//; s/^[ \t]*//; s/[ \t]*$//; /^$/d' | LC_ALL=C sort >"$work/def"
differences="$(compare "$work/header" "$work/def")"
[[ -z "$differences" ]] || fail "$def differs from the header (< header, > module-definition file):"$'\n'"$differences"

# Imports: system DLLs only, none of the compiler's runtime DLLs.
sed -n 's/^[ \t]*DLL Name: //p' "$work/dump" >"$work/imports"
[[ -s "$work/imports" ]] || fail "no import table found"
while read -r name; do
    case "${name,,}" in
    kernel32.dll | user32.dll | advapi32.dll | msvcrt.dll) ;;
    *) fail "imports $name, which a Windows system does not have" ;;
    esac
done <"$work/imports"

echo "ktfengine.dll: $(wc -l <"$work/exports") exports; imports $(tr '\n' ' ' <"$work/imports")"
((failures == 0))
