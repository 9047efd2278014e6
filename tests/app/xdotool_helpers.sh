# Helpers for driving Keytwine's windows on an X display with xdotool; sourced by the display test and
# the screenshot script. KTF_DISPLAY_SHOTS, when set, names a folder for screenshots of the steps.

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

wait_sealed() {  # wait_sealed GLOB: as wait_file, for a sealed output, whose name is held by an empty file
    local f                # until the complete output takes its place
    for _ in $(seq 300); do
        f="$(compgen -G "$1" | head -n1 || true)"
        [[ -n "$f" && -s "$f" ]] && { wait_file "$f"; return; }
        sleep 0.2
    done
    return 1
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

# Presses OK on the "Notice" message shown at a start without a stored theory password; $1 is its title
# in another language.
dismiss_notice() {
    local notice
    notice="$(wait_window "${1:-Notice}")" || return 1
    xdotool mousemove --window "$notice" 20 20
    sleep 0.3
    xdotool key Return
    sleep 0.5
}

# Registers both keys through the key buttons of main window $1: theory password $2 (16 characters) and
# keyword $3 (22 characters), so that each form registers by itself after its last box. $4 and $5 are the
# forms' titles in another language.
register_keys() {
    local win="$1" form
    click_twips "$win" 3240 7020                   # Password for Theory
    form="$(wait_window "${4:-Encrypt Theory Selection Password}")" || fail "no theory password form"
    type_into "$form" "$2"
    sleep 1
    click_twips "$win" 4800 7020                   # Keyword for Encrypt
    form="$(wait_window "${5:-Encrypt Key Word}")" || fail "no keyword form"
    type_into "$form" "$3"
    sleep 1
}
