#!/usr/bin/env bash
# Keytwine as the desktop meets it, with the .deb staged by stage-deb.sh, on a virtual display:
# - the MIME database types a .KT2 file as Keytwine's and names Keytwine its default handler;
# - launching the desktop entry with that file, as a file manager does, starts Keytwine with the file
#   selected and Decode enabled (Decode restores it);
# - a later `keytwine FILE` hands the file to the running window and ends with status 0;
# - a file dragged from another program and dropped onto the window is selected;
# - the receiver's system chosen in the configuration panel makes self-extracting files begin with the
#   installed Linux stub, also after a restart, and with the Windows stub once Windows is chosen again.
#   desktop_open_test.sh STAGED-ROOT HELPER     (run inside xvfb-run)
set -euo pipefail
root="$1"
helper="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../app/xdotool_helpers.sh"
source "$root/env.sh"
for tool in xdotool gio xdg-mime; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

work="$(mktemp -d)"
app=""
cleanup() {
    [[ -n "$app" ]] && kill "$app" 2>/dev/null || true
    [[ -n "${drag:-}" ]] && kill "$drag" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Settings, keys and the instance socket of this run only.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 LANGUAGE=en LC_ALL=C.UTF-8
program="$root/usr/lib/keytwine"
theory=tw1ne keyword=orchard42
files="$work/files"
mkdir -p "$files"

# Three received files, encrypted at the middle level with the keys the user has registered.
declare -A received
for name in first second dropped; do
    head -c 5000 /dev/urandom >"$files/$name.txt"
    cp "$files/$name.txt" "$work/$name.original"
    received[$name]="$("$helper" encrypt "$files/$name.txt" "$theory" "$keyword" 2)"
    rm "$files/$name.txt"
done
"$helper" keys "$theory" "$keyword"

# The pid of the staged program started with argument $1 (the process the desktop started for us).
started_with() {
    local pid
    for _ in $(seq 100); do
        pid="$(pgrep -f -x "keytwine $1" | head -n1 || true)"
        [[ -n "$pid" ]] && { echo "$pid"; return 0; }
        sleep 0.1
    done
    return 1
}
main_windows() {
    local id w n=0
    for id in $(xdotool search --onlyvisible --name '^Keytwine Ver1.30$' 2>/dev/null); do
        w="$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')"
        ((w > 400)) && n=$((n + 1))
    done
    echo "$n"
}
decode_restores() {  # NAME: Decode on the selected file gives back NAME.txt
    sleep 0.5
    click_twips "$win" 8160 7020
    restored="$(wait_file "$files/$1.txt")" || fail "$1: nothing restored (not selected, or Decode disabled)"
    cmp -s "$restored" "$work/$1.original" || fail "$1: restored bytes differ"
}
encrypt_begins_with() {  # STUB: Encrypt on the selected file makes a self-extracting file beginning with STUB
    rm -f "$files"/*.exe
    click_twips "$win" 6840 7020
    made="$(wait_file "$files/*.KT2.exe")" || fail "no self-extracting file"
    cmp -s -n "$(stat -c %s "$1")" "$made" "$1" || fail "$made does not begin with $1"
}
quit_app() {
    click_twips "$win" 9480 5340
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "still running after Quit"
    app=""
}

# The file types and the handler, as a file manager asks for them.
[[ "$(xdg-mime query filetype "${received[first]}")" == application/x-keytwine-kt2 ]] ||
    fail "type of ${received[first]}: $(xdg-mime query filetype "${received[first]}")"
[[ "$(xdg-mime query default application/x-keytwine-kt2)" == org.keytwine.Keytwine.desktop ]] ||
    fail "default handler: $(xdg-mime query default application/x-keytwine-kt2)"

# Opened from the file manager: the desktop entry launched with the file.
gio launch "$root/usr/share/applications/org.keytwine.Keytwine.desktop" "${received[first]}"
app="$(started_with "${received[first]}")" || fail "the desktop entry started no keytwine"
win="$(main_window)" || fail "main window not shown"
shot opened
decode_restores first

# A later launch hands its file over and ends.
status=0
timeout 20 keytwine "${received[second]}" || status=$?
((status == 0)) || fail "the later launch ended with status $status"
[[ "$(main_windows)" == 1 ]] || fail "$(main_windows) main windows after the later launch"
decode_restores second

# A real drop from another program.
"$helper" drag "${received[dropped]}" >"$work/drag.out" &
drag=$!
source_window="$(wait_window 'Drag source')" || fail "no drag source"
eval "$(xdotool getwindowgeometry --shell "$source_window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.3
xdotool mousedown 1
sleep 0.3
from_x=$((X + WIDTH / 2)) from_y=$((Y + HEIGHT / 2))
eval "$(xdotool getwindowgeometry --shell "$win")"
to_x=$((X + WIDTH / 2)) to_y=$((Y + HEIGHT / 2))
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((from_x + (to_x - from_x) * step / 8)) $((from_y + (to_y - from_y) * step / 8))
    sleep 0.1
done
sleep 0.3
xdotool mouseup 1
for _ in $(seq 100); do grep -q copied "$work/drag.out" && break; sleep 0.1; done
grep -q copied "$work/drag.out" || fail "the drop was not taken: $(cat "$work/drag.out")"
decode_restores dropped
kill "$drag"
drag=""

# The receiver's system: Linux chosen in the configuration panel, kept after a restart.
sleep 1
# The level changed when the first file was opened, which leaves the settings pending: the window's first
# click of Configuration stores them, the second opens the panel.
click_twips "$win" 9480 4620
sleep 1
click_twips "$win" 9480 4620                       # Configuration: open
sleep 1
click_twips "$win" 5900 5840                       # Linux
sleep 0.5
shot receiver
click_twips "$win" 9480 4620                       # Configuration: close, which stores the settings
sleep 0.5
click_twips "$win" 3560 6260                       # Making self decryption file.
sleep 0.5
timeout 20 keytwine "$files/first.txt"
encrypt_begins_with "$program/ktfunseal.exe"
quit_app

keytwine "$files/second.txt" &
app=$!
win="$(main_window)" || fail "main window not shown after the restart"
sleep 1
# The self-extracting check box is stored only with other changes; the receiver's system was stored.
click_twips "$win" 3560 6260
sleep 0.5
encrypt_begins_with "$program/ktfunseal.exe"
if [[ -f "$program/windows/ktfunseal.exe" ]]; then
    click_twips "$win" 9480 4620
    sleep 1
    click_twips "$win" 4700 5840                   # Windows
    sleep 0.5
    click_twips "$win" 9480 4620
    sleep 0.5
    timeout 20 keytwine "$files/first.txt"
    encrypt_begins_with "$program/windows/ktfunseal.exe"
fi
quit_app
echo "passed"
