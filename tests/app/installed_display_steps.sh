#!/usr/bin/env bash
# The steps of installed_display_test.sh, run inside the virtual display.
#   installed_display_steps.sh LAUNCHER FILES_FOLDER ORIGINAL_COPY
set -euo pipefail

launcher="$1" files="$2" original="$3"
theory="abcdefgh12345678"          # 16 characters: the form registers after the last box
keyword="qrstuvwxyz0123456789ab"    # 22 characters

shot() { [[ -n "${KTF_DISPLAY_SHOTS:-}" ]] && import -window root "$KTF_DISPLAY_SHOTS/$1.png" || true; }
fail() { shot failure; echo "FAIL: $*" >&2; exit 1; }

# Waits up to 20 s for a visible window named exactly $1; prints its id.
wait_window() {
    local id
    for _ in $(seq 200); do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# The main window: the visible window of that name that is not the small taskbar window.
main_window() {
    local id w
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name '^Keytwine Ver1.30$' 2>/dev/null); do
            w="$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')"
            ((w > 400)) && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# Clicks at a place given in twips inside window $1.
click_twips() {
    local id="$1" x="$2" y="$3" X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$id")"
    # The window is 11430 twips wide; this gives the display's twips-to-pixel scale.
    xdotool mousemove $((X + x * WIDTH / 11430)) $((Y + y * WIDTH / 11430)) click 1
}

# Types text into the window $1 with the pointer over it (no window manager: focus follows the pointer).
type_into() {
    local id="$1" text="$2" X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 8))
    sleep 0.3
    xdotool type --delay 60 "$text"
}

wait_file() {  # wait_file GLOB: prints the first match once it exists and has stopped growing
    local f size=-1
    for _ in $(seq 300); do
        f="$(compgen -G "$1" | head -n1 || true)"
        if [[ -n "$f" ]]; then
            local now; now="$(stat -c %s "$f")"
            [[ "$now" == "$size" ]] && { echo "$f"; return 0; }
            size="$now"
        fi
        sleep 0.2
    done
    return 1
}

"$launcher" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT

# First start: no theory password stored yet.
notice="$(wait_window Notice)" || fail "no notice at first start"
xdotool mousemove --window "$notice" 20 20
sleep 0.3
xdotool key Return
sleep 0.5
win="$(main_window)" || fail "main window not shown"

click_twips "$win" 3240 7020                       # Password for Theory
form="$(wait_window 'Encrypt Theory Selection Password')" || fail "no theory password form"
type_into "$form" "$theory"
sleep 1
click_twips "$win" 4800 7020                       # Keyword for Encrypt
form="$(wait_window 'Encrypt Key Word')" || fail "no keyword form"
type_into "$form" "$keyword"
sleep 1

shot keys
click_twips "$win" 1500 3820                       # the first file of the list: hello.txt
sleep 0.5
[[ -n "$(xdotool search --onlyvisible --name '^Caution$' 2>/dev/null)" ]] && fail "selecting the file was refused"
shot selected
click_twips "$win" 6900 7020                       # Encrypt
encrypted="$(wait_file "$files/*.KT3")" || fail "no encrypted output"
cmp -s "$encrypted" "$original" && fail "output equals the source"
[[ "$(stat -c %s "$encrypted")" == "$(stat -c %s "$original")" ]] || fail "output size differs"

rm "$files/hello.txt"
sleep 0.5
click_twips "$win" 8200 7020                       # Decode (the output is selected after Encrypt)
restored="$(wait_file "$files/hello.txt")" || fail "nothing restored"
cmp "$restored" "$original" || fail "restored bytes differ"

click_twips "$win" 9480 5340                       # Quit
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "still running after Quit"
echo "installed application encrypted and decoded $(basename "$encrypted") -> hello.txt"
