# Sourced by the receivers' Wine tests (after tests/support/wine_session.sh): the prefix they share and the
# driving of the receivers' dialogs with xdotool on the X display.

# --- the prefix ---------------------------------------------------------------------------------------
prepare_prefix() {
    wineboot -i </dev/null >/dev/null 2>&1
    # Without a window manager each closing window costs two seconds unless Wine manages none of them.
    # The dialogs ask for Japanese fonts that Wine does not have: map them to IPA Gothic (proportional
    # for the proportional one). The file is UTF-16 so that the Japanese value name survives any locale.
    local reg="$work/settings.reg"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"MS UI Gothic"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' '' |
        iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
    wine regedit /S "$(winepath -w "$reg")" </dev/null >/dev/null 2>&1
    # A Wine program kept running for the whole run: a fresh prefix otherwise sometimes stalls for
    # seconds starting each program. cmd waits on input that only ends when fd 9 closes, and shows no
    # window. Nothing started in the background may hold the test's output open.
    mkfifo "$work/idle"
    wine cmd <"$work/idle" >/dev/null 2>&1 &
    exec 9>"$work/idle"
}

# --- driving the dialogs --------------------------------------------------------------------------------
# Prints the id of the visible window whose title matches $1, waiting up to 30 s.
wait_window() {
    local id
    for _ in $(seq 300); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Prints the id of a visible message box titled $1 (a window taller than the minimised main window of the
# same title), waiting up to 30 s.
wait_message_box() {
    local id height
    for _ in $(seq 300); do
        for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            height="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^HEIGHT=//p')"
            if [[ -n "$height" ]] && ((height > 60)); then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Focuses the dialog titled $1 once it has set its focus into box 1 (its start-up tick).
focus_dialog() {
    local id
    id="$(wait_window "$1")" || return 1
    sleep 0.4
    xdotool windowfocus --sync "$id"
}

# Types a key into the focused dialog; each "{paste:TEXT}" is pasted through the clipboard instead, since
# non-ASCII characters do not type reliably.
enter_key() {
    local key="$1"
    while [[ -n "$key" ]]; do
        if [[ "$key" =~ ^\{paste:([^}]*)\}(.*)$ ]]; then
            printf '%s' "${BASH_REMATCH[1]}" | xclip -selection clipboard >/dev/null 2>&1
            xdotool key ctrl+v
            key="${BASH_REMATCH[2]}"
        else
            local plain="${key%%\{paste:*}"
            xdotool type --delay 30 "$plain"
            key="${key#"$plain"}"
        fi
    done
}

# Waits up to 20 s for process $1 to end; returns its exit code, or 124 if it is still running.
wait_exit() {
    for _ in $(seq 200); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            return $?
        fi
        sleep 0.1
    done
    kill "$1" 2>/dev/null || true
    return 124
}

readonly THEORY_DIALOG='暗号化方式キーワード入力画面'
readonly KEYWORD_DIALOG='暗号化パスワード入力画面'
readonly COMPLETION_DIALOG='ファイル復号化完了'
