#!/usr/bin/env bash
# Runs the Windows self-extracting decryptor under Wine as a receiver would: the engine makes a
# self-extracting file with the Windows stub, the file is started, the keys are typed into the two dialogs
# with xdotool, and the restored file is compared with the source. Needs an X display (xvfb-run -a).
#
#   unseal_under_wine.sh MAKE_SELFEXTRACT STUB_DIR
#
# STUB_DIR holds the Windows stub as "ktfunseal.exe"; MAKE_SELFEXTRACT STUB_DIR SOURCE LEVEL THEORY KEYWORD
# has the engine write the self-extracting file beside SOURCE and prints its path.
#
# One Wine prefix, made in a temporary folder, serves every case.
set -euo pipefail

maker="$1"
stub_dir="$2"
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

# --- cases ----------------------------------------------------------------------------------------------
# A case: name, level, theory password, keyword as typed, keyword bytes the sender used, source size, and
# what happens: "restore", "restore-over" (a file of the restored name is already there), "empty-first"
# (OK with box 1 empty first, then the keys), "cancel" (Escape in the keyword dialog) or "cut-short" (the
# file ends inside its name block: a read error, and nothing may be written or announced).
run_case() {
    local started=$SECONDS
    run_case_steps "$@"
    echo "case $1: $((SECONDS - started)) s"
}
run_case_steps() {
    local name="$1" level="$2" theory="$3" typed_keyword="$4" keyword="$5" size="$6" flow="$7"
    local dir="$work/case-$name" expected="$work/case-$name.expected"
    mkdir -p "$dir"
    head -c "$size" /dev/urandom >"$expected"
    touch -d '2004-03-15 10:20:30' "$expected"
    cp -p "$expected" "$dir/Report2004.txt"
    local exe
    exe="$("$maker" "$stub_dir" "$dir/Report2004.txt" "$level" "$theory" "$keyword")" ||
        { fail "$name: could not make the self-extracting file"; return; }
    if [[ "$flow" == restore-over ]]; then
        echo "an older file of the same name" >"$dir/Report2004.txt"
    else
        rm "$dir/Report2004.txt"
    fi
    if [[ "$flow" == cut-short ]]; then
        truncate -s 282735 "$exe"  # ten bytes into the name block
    fi

    (cd "$dir" && exec wine "./$(basename "$exe")" </dev/null >/dev/null 2>&1) &
    local pid=$!
    if [[ "$flow" == empty-first ]]; then
        focus_dialog "$THEORY_DIALOG" && xdotool key Return
        sleep 0.5
    fi
    focus_dialog "$THEORY_DIALOG" || { fail "$name: no theory password dialog"; kill "$pid"; return; }
    enter_key "$theory"
    xdotool key Return
    focus_dialog "$KEYWORD_DIALOG" || { fail "$name: no keyword dialog"; kill "$pid"; return; }
    enter_key "$typed_keyword"
    if [[ "$flow" == cancel || "$flow" == cut-short ]]; then
        if [[ "$flow" == cancel ]]; then
            xdotool key Escape
        else
            xdotool key Return
            local box
            box="$(wait_message_box 'KTF Extracter 3.03')" || { fail "$name: no error message"; kill "$pid"; return; }
            xdotool windowfocus --sync "$box"
            xdotool key Return
        fi
        local code=0 left
        wait_exit "$pid" || code=$?
        left="$(ls -A "$dir")"
        if [[ "$code" != 0 ]]; then
            fail "$name: exit code $code"
        elif [[ "$left" != "$(basename "$exe")" ]]; then
            fail "$name: files left behind: $left"
        else
            passes=$((passes + 1))
        fi
        return
    fi
    xdotool key Return
    focus_dialog "$COMPLETION_DIALOG" || { fail "$name: no completion dialog"; kill "$pid"; return; }
    xdotool key Return
    local code=0
    wait_exit "$pid" || code=$?
    local ok=1
    [[ "$code" == 0 ]] || { fail "$name: exit code $code"; ok=0; }
    if ! cmp -s "$expected" "$dir/Report2004.txt"; then
        fail "$name: restored file missing or different: $(ls -A "$dir" | tr '\n' ' ')"
        ok=0
    elif [[ "$(stat -c %Y "$dir/Report2004.txt")" != "$(stat -c %Y "$expected")" ]]; then
        fail "$name: restored file lacks the source's last-write time"
        ok=0
    fi
    local extra
    extra="$(ls -A "$dir" | grep -vxF -e "$(basename "$exe")" -e Report2004.txt || true)"
    [[ -z "$extra" ]] || { fail "$name: left other files: $extra"; ok=0; }
    ((ok)) && passes=$((passes + 1))
    return 0
}

started=$SECONDS
prepare_prefix
echo "prefix ready in $((SECONDS - started)) s"

# Keyword bytes: the pasted "é" is one byte, 0xE9, in Wine's default ANSI code page (1252). The level-3
# keyword fills all 22 boxes and its drift start (XOR of its bytes plus the addend) is 0x80 or more.
run_case low F 'Ab3x' 'key1' 'key1' 3000 restore
run_case middle 2 'Pq7Rs8Tu9Vw0Xy1Z' 'k{paste:é}y' $'k\xe9y' 4099 restore
run_case high 3 'Zk/Q.w' 'QwErTy7UiOp8AsDfGh9JkL' 'QwErTy7UiOp8AsDfGh9JkL' 5000 restore-over
run_case empty-first 3 'm' 'n' 'n' 0 empty-first
run_case cancel 2 'Ab3x' 'key1' 'key1' 100 cancel
run_case cut-short F 'Ab3x' 'key1' 'key1' 100 cut-short

echo "wine cases done in $((SECONDS - started)) s"
echo "$passes passed, $failures failed"
((failures == 0))
