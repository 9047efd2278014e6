#!/usr/bin/env bash
# What the desktop makes of Keytwine's files once the package is installed (staged by stage-deb.sh): the
# MIME database types them by their exact extension, whatever their bytes look like, and names Keytwine as
# the default handler of every type; opening a file as a file manager does starts `keytwine` with it.
# Both readers of the database are asked: xdg-mime (File::MimeInfo) and GIO, which file managers use.
#   mime_lookup_test.sh STAGED-ROOT
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
require_tools xdg-mime mimetype gio xmllint
root="$1"
source "$root/env.sh"
files="$(mktemp -d)"
trap 'rm -rf "$files"' EXIT

# The start of a file: encrypted payloads are arbitrary bytes, and a self-decrypting file starts with a
# Windows or a Linux program.
write_file() {  # NAME CONTENT
    case "$2" in
    text) printf 'Quarterly figures\n' ;;
    windows) printf 'MZ\220\0\3\0\0\0\4\0\0\0\377\377\0\0' ;;
    linux) printf '\177ELF\2\1\1\0\0\0\0\0\0\0\0\0\3\0\76\0' ;;
    pdf) printf '%%PDF-1.4\n%%\342\343\317\323\n' ;;
    esac >"$files/$1"
}

# NAME|CONTENT|TYPE; the type "other" is any type but Keytwine's.
cases=(
    "Xq3kFw.txt.KTF|text|application/x-keytwine-ktf"
    "Xq3kFw.txt.KT2|text|application/x-keytwine-kt2"
    "Xq3kFw.txt.KT3|text|application/x-keytwine-kt3"
    "noext.KT2|text|application/x-keytwine-kt2"
    "looks-like-a-program.KT2|linux|application/x-keytwine-kt2"
    "looks-like-a-pdf.KT3|pdf|application/x-keytwine-kt3"
    "Xq3kFw.txt.KTF.exe|windows|application/x-keytwine-self-extracting"
    "Xq3kFw.txt.KT2.exe|linux|application/x-keytwine-self-extracting"
    "Xq3kFw.txt.KT3.exe|windows|application/x-keytwine-self-extracting"
    "Q7fK2mZp.KT4|text|application/x-keytwine-kt4"
    "Q7fK2mZp.KT4.exe|windows|application/x-keytwine-self-extracting"
    "Q7fK2mZp.KT4.exe|linux|application/x-keytwine-self-extracting"
    "lower-case.kt4|text|other"
    "lower-case.kt2|text|other"
    "lower-case.kt3.exe|windows|other"
    "renamed.KT2.bak|text|other"
    "KT3|text|other"
    "setup.exe|windows|application/x-ms-dos-executable"
)
for case_line in "${cases[@]}"; do
    IFS='|' read -r name content expected <<<"$case_line"
    write_file "$name" "$content"
    xdg_type="$(xdg-mime query filetype "$files/$name" 2>&1)" || fail "$name: xdg-mime failed: $xdg_type"
    gio_type="$(gio info --attributes=standard::content-type "$files/$name" 2>&1 |
        sed -n 's/^ *standard::content-type: //p')"
    for reader in xdg gio; do
        actual_var="${reader}_type"
        actual="${!actual_var}"
        if [[ $expected == other ]]; then
            [[ "$actual" != application/x-keytwine-* ]] || fail "$name ($reader): typed $actual, not as another's"
        else
            expect_equal "$name ($reader)" "$actual" "$expected"
        fi
    done
done

for type in $(mime_types_of "$root/usr/share/mime/packages/$app_id.xml"); do
    expect_equal "default handler of $type" "$(xdg-mime query default "$type")" "$app_id.desktop"
done

# Opening a file: a stand-in `keytwine` ahead on PATH records the arguments the desktop entry gives it. A
# name with blanks and non-ASCII letters must arrive whole, as one argument.
mkdir -p "$files/bin"
cat >"$files/bin/keytwine" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$#" "$@" >"$(dirname "$0")/arguments.new" && mv "$(dirname "$0")/arguments.new" "$(dirname "$0")/arguments"
STANDIN
chmod +x "$files/bin/keytwine"
opened="$files/2026 報告 (final).KT2"
write_file "${opened##*/}" text
PATH="$files/bin:$PATH" gio open "$opened" || fail "gio open failed"
for _ in $(seq 50); do
    [[ -f "$files/bin/arguments" ]] && break
    sleep 0.1
done
expect_equal "arguments of keytwine opened by gio" "$(cat "$files/bin/arguments" 2>&1)" "1"$'\n'"$opened"

finish
