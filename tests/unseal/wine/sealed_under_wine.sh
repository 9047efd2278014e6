#!/usr/bin/env bash
# Runs the Windows sealed receiver under Wine as a receiver would: a sealed self-extracting file is made with
# it, started, the keys are typed into the two dialogs with xdotool, and what is left in its folder is
# checked: the restored file with the right keys, nothing after wrong keys (asked again), a damaged file or
# over a file of the sealed name, and only its own folder written whatever name is sealed inside. Needs an
# X display (xvfb-run -a).
#
#   sealed_under_wine.sh MAKE_SEALED_SELFEXTRACT RECEIVER
set -euo pipefail

maker="$1"
receiver="$2"
: "${DISPLAY:?needs an X display: run under xvfb-run -a}"

source "$(dirname "$0")/../../support/wine_session.sh"
source "$(dirname "$0")/wine_dialogs.sh"

failures=0
passes=0
fail() {
    echo "FAIL: $*" >&2
    echo "  visible windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
    failures=$((failures + 1))
}

readonly TITLE='KTF Extracter 3.03'
readonly OWN=Q7fK2mZp.KT4.exe
readonly SEALED_WRITE=1104537600 # the last write time sealed inside (2005-01-01)

# Types both keys into their dialogs as they come.
answer() {
    focus_dialog "$THEORY_DIALOG" || return 1
    enter_key "$1"
    xdotool key Return
    focus_dialog "$KEYWORD_DIALOG" || return 1
    enter_key "$2"
    xdotool key Return
}

# Confirms the message box that comes next.
confirm_message() {
    local box
    box="$(wait_message_box "$TITLE")" || return 1
    xdotool windowfocus --sync "$box"
    xdotool key Return
}

# A case: name, the name sealed inside, and what happens: "restore", "wrong-first" (wrong keys, a message,
# then the right keys), "damaged" (a byte of the last chunk changed) or "taken" (a file of the sealed name
# is there).
run_case() {
    local name="$1" inner="$2" flow="$3" started=$SECONDS
    local parent="$work/case-$name" dir="$work/case-$name/in" expected="$work/case-$name.expected"
    mkdir -p "$dir"
    head -c 140000 /dev/urandom >"$expected"
    "$maker" "$receiver" "$dir/$OWN" "$expected" "$inner" Pw kw || { fail "$name: could not make the file"; return; }
    if [[ "$flow" == damaged ]]; then
        local at=$(($(stat -c %s "$dir/$OWN") - 24 - 50)) byte
        byte=$(od -An -tu1 -j "$at" -N1 "$dir/$OWN" | tr -d ' ')
        printf "\\x$(printf %02x $((byte ^ 1)))" | dd of="$dir/$OWN" bs=1 seek="$at" conv=notrunc status=none
    fi
    [[ "$flow" != taken ]] || echo "mine" >"$dir/$inner"

    (cd "$dir" && exec wine "./$OWN" </dev/null >/dev/null 2>&1) &
    local pid=$!
    if [[ "$flow" == wrong-first ]]; then
        answer Pw wrong || { fail "$name: no key dialogs"; kill "$pid"; return; }
        confirm_message || { fail "$name: no message for wrong keys"; kill "$pid"; return; }
        [[ "$(ls -A "$dir")" == "$OWN" ]] || fail "$name: wrong keys wrote $(ls -A "$dir" | tr '\n' ' ')"
    fi
    answer Pw kw || { fail "$name: no key dialogs"; kill "$pid"; return; }
    local code=0 left
    if [[ "$flow" == damaged || "$flow" == taken ]]; then
        confirm_message || { fail "$name: no message"; kill "$pid"; return; }
        wait_exit "$pid" || code=$?
        left="$(ls -A "$dir" | tr '\n' ' ')"
        if [[ "$code" != 0 ]]; then
            fail "$name: exit code $code"
        elif [[ "$flow" == damaged && "$left" != "$OWN " ]]; then
            fail "$name: files left behind: $left"
        elif [[ "$flow" == taken && "$(cat "$dir/$inner")" != mine ]]; then
            fail "$name: the file of the sealed name was replaced"
        elif [[ "$flow" == taken && "$(ls -A "$dir" | wc -l)" != 2 ]]; then
            fail "$name: files left behind: $left"
        else
            passes=$((passes + 1))
        fi
        echo "case $name: $((SECONDS - started)) s"
        return
    fi
    focus_dialog "$COMPLETION_DIALOG" || { fail "$name: no completion dialog"; kill "$pid"; return; }
    xdotool key Return
    wait_exit "$pid" || code=$?
    local restored
    restored="$(ls -A "$dir" | grep -vxF "$OWN" || true)"
    if [[ "$code" != 0 ]]; then
        fail "$name: exit code $code"
    elif [[ "$(ls -A "$parent")" != in ]]; then
        fail "$name: wrote beside its folder: $(ls -A "$parent" | tr '\n' ' ')"
    elif [[ "$(echo "$restored" | wc -l)" != 1 || -z "$restored" ]]; then
        fail "$name: restored files: $(ls -A "$dir" | tr '\n' ' ')"
    elif ! cmp -s "$expected" "$dir/$restored"; then
        fail "$name: $restored differs from the sealed file"
    elif [[ "$inner" != *[/\\:]* && "$inner" != *[.\ ] && "$restored" != "$inner" ]]; then
        fail "$name: restored as $restored, not $inner"
    elif [[ "$(stat -c %Y "$dir/$restored")" != "$SEALED_WRITE" ]]; then
        fail "$name: $restored lacks the sealed last write time"
    else
        passes=$((passes + 1))
    fi
    echo "case $name: $((SECONDS - started)) s"
}

started=$SECONDS
prepare_prefix
echo "prefix ready in $((SECONDS - started)) s"

run_case restore 'Report 2004.txt' restore
run_case wrong-first notes.txt wrong-first
run_case damaged data.bin damaged
run_case taken report.txt taken
run_case parent-backslash '..\x.txt' restore
run_case parent-slash '../x.txt' restore
run_case drive 'C:\abs.txt' restore
run_case drive-relative 'C:abs.txt' restore
run_case separators 'sub\dir.txt' restore
run_case trailing-dot 'report.txt.' restore

echo "wine cases done in $((SECONDS - started)) s"
echo "$passes passed, $failures failed"
((failures == 0))
