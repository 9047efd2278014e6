#!/usr/bin/env bash
# The steps of installed_display_test.sh, run inside the virtual display.
#   installed_display_steps.sh LAUNCHER FILES_FOLDER ORIGINAL_COPY
set -euo pipefail

launcher="$1" files="$2" original="$3"
theory="abcdefgh12345678"          # 16 characters: the form registers after the last box
keyword="qrstuvwxyz0123456789ab"    # 22 characters

source "$(dirname "${BASH_SOURCE[0]}")/xdotool_helpers.sh"

"$launcher" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT

# First start: no theory password stored yet.
dismiss_notice || fail "no notice at first start"
win="$(main_window)" || fail "main window not shown"
register_keys "$win" "$theory" "$keyword"
shot keys
click_twips "$win" 1500 3820                       # the first file of the list: hello.txt
sleep 0.5
[[ -n "$(xdotool search --onlyvisible --name '^Caution$' 2>/dev/null)" ]] && fail "selecting the file was refused"
shot selected
click_twips "$win" 6900 7020                       # Encrypt, at the sealed level of new settings
encrypted="$(wait_sealed "$files/*.KT4")" || fail "no sealed output"
cmp -s "$encrypted" "$original" && fail "output equals the source"
head -c 8 "$encrypted" | grep -q "^KT4SEAL" || fail "output is not a sealed file"

rm "$files/hello.txt"
sleep 0.5
click_twips "$win" 8200 7020                       # Decode (the output is selected after Encrypt)
restored="$(wait_file "$files/hello.txt")" || fail "nothing restored"
cmp "$restored" "$original" || fail "restored bytes differ"

click_twips "$win" 9480 5340                       # Quit
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "still running after Quit"
echo "installed application encrypted and decoded $(basename "$encrypted") -> hello.txt"
