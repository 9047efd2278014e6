#!/usr/bin/env bash
# Where the built and the installed programs and libraries look for shared libraries (RUNPATH or RPATH):
# never the current folder (an empty entry) nor a folder relative to it; installed, only the program's own
# folder ($ORIGIN).
#   runpath_test.sh BUILD-DIR
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
require_tools readelf cmake od
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The search path of an ELF file as its dynamic section holds it; empty when it has none.
search_path() {
    readelf -d "$1" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p'
}

# The ELF programs and shared objects under a folder, one a line.
elf_files() {
    find "$1" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print0 |
        while IFS= read -r -d '' file; do
            [[ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" == '177ELF' ]] && printf '%s\n' "$file"
        done
}

checked=0
while IFS= read -r file; do
    checked=$((checked + 1))
    path="$(search_path "$file")"
    [[ -n "$path" ]] || continue
    name="${file#"$build"/}"
    [[ "$path" != :* && "$path" != *: && "$path" != *::* ]] || fail "$name: empty entry in '$path'"
    IFS=: read -r -a entries <<<"$path"
    for entry in "${entries[@]}"; do
        [[ -z "$entry" || "$entry" == /* || "$entry" == '$ORIGIN' || "$entry" == '$ORIGIN/'* ]] ||
            fail "$name: relative entry '$entry' in '$path'"
    done
done < <(elf_files "$build")
((checked > 0)) || fail "no ELF file under $build"

DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
installed=0
while IFS= read -r file; do
    installed=$((installed + 1))
    path="$(search_path "$file")"
    [[ -z "$path" || "$path" == '$ORIGIN' ]] || fail "installed ${file#"$scratch/installed"}: search path '$path'"
done < <(elf_files "$scratch/installed")
((installed > 0)) || fail "no ELF file installed"

finish
