#!/usr/bin/env bash
# The Linux stub starts on any x86-64 Linux with glibc 2.31 or later: it names no library but the C library
# (and libdl.so.2, where glibc before 2.34 kept dlopen), requires no symbol version newer than GLIBC_2.31
# and none of the C++ runtime or of libgcc, and lends the Qt front end only the two functions it takes from
# it, so that its own C++ runtime never stands in for the system's. The decryptor is exactly the fixed stub
# size; the sealed receiver, which has none, is checked without SIZE.
#
#   stub_libraries_test.sh STUB [SIZE]
set -euo pipefail

stub="$1"
size="${2:-}"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

actual="$(stat -c %s "$stub")"
[[ -z "$size" || "$actual" == "$size" ]] || fail "the stub is $actual bytes, not $size"

needed="$(readelf -d "$stub" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')"
[[ "$needed" == "libc.so.6 libdl.so.2 " ]] || fail "needs libraries other than the C library: $needed"

# Version needs, as readelf -V lists them: "Name: GLIBC_2.28  Flags: none  Version: 5".
versions="$(readelf -V "$stub" | sed -n 's/.*Name: \([A-Z_]*[0-9.]*\) .*Flags.*/\1/p' | sort -u)"
[[ -n "$versions" ]] || fail "readelf lists no version needs"
for version in $versions; do
    case "$version" in
    GLIBC_2.*)
        minor="${version#GLIBC_2.}"
        minor="${minor%%.*}"
        ((minor <= 31)) || fail "requires $version, newer than GLIBC_2.31"
        ;;
    *) fail "requires $version of a library other than the C library" ;;
    esac
done

exported="$(nm -D --defined-only "$stub" | awk '{ print $3 }' | c++filt | sort | tr '\n' '|')"
expected="ktf::unseal::PassErrorText(ktf::unseal::PassOutcome)|ktf::unseal::RunUnsealPass(char const*, ktf::KeyText const&, ktf::KeyText const&, bool (*)(int, void*), void*)|"
[[ "$exported" == "$expected" ]] || fail "exports other symbols than the pass: $exported"

echo "needs: $needed; versions: $(echo $versions | tr '\n' ' ')"
if ((failures)); then
    echo "$failures failed" >&2
    exit 1
fi
echo "stub libraries: all checks passed"
