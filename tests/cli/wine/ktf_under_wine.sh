#!/usr/bin/env bash
# ktf.exe under Wine against the Linux ktf and the application's engine calls: at every level, plain and
# self-extracting (for Windows receivers), ktf.exe makes the very files the Linux ktf makes, decrypts what
# the Linux ktf and the application make, and the Linux ktf decrypts what ktf.exe makes. Also the filter
# form, keys typed at the console, and a failing command.
#
#   ktf_under_wine.sh LINUX_KTF WINDOWS_KTF APP_ENGINE_CALLS PTY_ANSWER
#
# ktf.exe finds the Windows stub beside itself; the Linux ktf finds it in windows/ beside itself; the
# application's engine calls take it from the same folder as ktf.exe.
set -euo pipefail

linux_ktf="$1"
windows_ktf="$2"
app_calls="$3"
pty_answer="$4"
stub_dir="$(dirname "$windows_ktf")"

source "$(dirname "$0")/../../support/wine_session.sh"
unset DISPLAY

theory='Zk/Q.w 9_+-%&#><'
keyword='?\$@=*.aZ09 keyword-22'
export KEYTWINE_PASSWORD="$theory" KEYTWINE_KEYWORD="$keyword"

failures=0
passes=0
check() { # check DESCRIPTION COMMAND...: counts a pass when the command succeeds
    local what="$1"
    shift
    if "$@"; then
        passes=$((passes + 1))
    else
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}

# Runs ktf.exe in a folder; its standard output (the output's name) is printed without the CR Wine may add.
wine_ktf() { # wine_ktf FOLDER ARGS...
    local folder="$1"
    shift
    (cd "$folder" && wine "$windows_ktf" "$@") | tr -d '\r'
}

same_file() { cmp -s "$1" "$2"; }
same_time() { [[ "$(stat -c %Y "$1")" == "$(stat -c %Y "$2")" ]]; }

started=$SECONDS
wineboot -i </dev/null >/dev/null 2>&1
# A Wine program kept running for the whole run: a fresh prefix otherwise sometimes stalls for seconds
# starting each program.
mkfifo "$work/idle"
wine cmd <"$work/idle" >/dev/null 2>&1 &
exec 9>"$work/idle"
echo "prefix ready in $((SECONDS - started)) s"

source="$work/Report2004.txt"
head -c 300001 /dev/urandom >"$source"
touch -d '2004-03-15 10:20:30' "$source"
printf '%s\r\n%s\r\n' "$theory" "$keyword" >"$work/keys.txt"

for level in 1 2 3; do
    for kind in plain sfx; do
        dir="$work/$level-$kind"
        mkdir -p "$dir/linux" "$dir/windows" "$dir/app"
        for side in linux windows app; do cp -p "$source" "$dir/$side/Report2004.txt"; done
        sfx=()
        [[ $kind == sfx ]] && sfx=(--sfx)

        linux_name="$(cd "$dir/linux" && "$linux_ktf" encrypt --keys-env -q -l "$level" "${sfx[@]}" Report2004.txt)"
        windows_name="$(wine_ktf "$dir/windows" encrypt --keys-file "$(winepath -w "$work/keys.txt")" -q -l "$level" "${sfx[@]}" Report2004.txt)"
        app_path="$("$app_calls" encrypt "$stub_dir" "$dir/app/Report2004.txt" "$level" "$([[ $kind == sfx ]] && echo 1 || echo 0)" "$theory" "$keyword")"
        check "$level $kind: ktf.exe names the output as ktf does ($windows_name, $linux_name)" \
            test -n "$linux_name" -a "$linux_name" == "$windows_name" -a "$linux_name" == "$(basename "$app_path")"
        check "$level $kind: ktf.exe makes the bytes ktf makes" same_file "$dir/linux/$linux_name" "$dir/windows/$windows_name"
        check "$level $kind: ktf.exe makes the bytes the application makes" same_file "$app_path" "$dir/windows/$windows_name"
        check "$level $kind: ktf.exe keeps the source's time" same_time "$source" "$dir/windows/$windows_name"

        # Each decrypts another's file: ktf.exe the Linux ktf's and the application's, ktf the Windows one's.
        for side in linux windows app; do rm "$dir/$side/Report2004.txt"; done
        mv "$dir/linux/$linux_name" "$dir/linux/theirs"
        mv "$dir/windows/$windows_name" "$dir/linux/$linux_name"
        mv "$dir/linux/theirs" "$dir/windows/$windows_name"
        wine_ktf "$dir/windows" decrypt --keys-env -q "$windows_name" >/dev/null
        wine_ktf "$dir/app" decrypt --keys-env -q "$(basename "$app_path")" >/dev/null
        (cd "$dir/linux" && "$linux_ktf" decrypt --keys-env -q "$linux_name" >/dev/null)
        for side in linux windows app; do
            check "$level $kind: $side's file restored" same_file "$source" "$dir/$side/Report2004.txt"
        done
        check "$level $kind: ktf.exe restores the source's time" same_time "$source" "$dir/windows/Report2004.txt"
    done
done

# The filter form: the same bytes through standard input and output.
"$linux_ktf" encrypt --keys-env -l 2 - <"$source" >"$work/filter.linux"
(cd "$work" && wine "$windows_ktf" encrypt --keys-env -l 2 - <"$source" >"$work/filter.windows")
check "filter: ktf.exe's bytes are ktf's" same_file "$work/filter.linux" "$work/filter.windows"
(cd "$work" && wine "$windows_ktf" decrypt --keys-env -l 2 - <"$work/filter.linux" >"$work/filter.restored")
check "filter: ktf.exe restores ktf's bytes" same_file "$source" "$work/filter.restored"

# Keys typed at the console: asked twice each, never shown.
mkdir -p "$work/typed"
cp -p "$source" "$work/typed/Report2004.txt"
status=0
shown="$(cd "$work/typed" && "$pty_answer" 'Theory password:' "$theory" 'theory password again:' "$theory" \
    'Encryption keyword:' "$keyword" 'encryption keyword again:' "$keyword" -- wine "$windows_ktf" encrypt -q Report2004.txt)" ||
    status=$?
check "console: ktf.exe asked for both keys twice and finished (status $status): $shown" test "$status" == 0
check "console: the keys are not shown" test "${shown/"$theory"/}" == "$shown" -a "${shown/"$keyword"/}" == "$shown"
typed_name="$(cd "$work/typed" && ls -- *.KT3 || true)"
rm "$work/typed/Report2004.txt"
(cd "$work/typed" && "$linux_ktf" decrypt --keys-env -q "$typed_name" >/dev/null) || true
check "console: the typed keys are the keys" same_file "$source" "$work/typed/Report2004.txt"

# A failing command: its status, a message naming the file, and nothing made.
mkdir -p "$work/failing"
status=0
message="$(cd "$work/failing" && wine "$windows_ktf" encrypt --keys-env absent.txt 2>&1 >/dev/null)" || status=$?
check "failing: status 1 (was $status)" test "$status" == 1
check "failing: the message names the file ($message)" grep -q 'absent.txt' <<<"$message"
check "failing: nothing made" test -z "$(ls -A "$work/failing")"

# Names Windows would store under another name (a trailing dot or space dropped) are refused, input or
# output, and nothing is made.
mkdir -p "$work/altered"
printf 'x' >"$work/altered/trail."
printf 'y' >"$work/altered/dot."
dotted="$(cd "$work/altered" && "$linux_ktf" encrypt --keys-env -q --remove-source "dot.")"
before="$(ls -A "$work/altered")"
for input in trail. "$dotted"; do
    command=encrypt
    [[ $input == "$dotted" ]] && command=decrypt
    status=0
    message="$(cd "$work/altered" && wine "$windows_ktf" "$command" --keys-env "$input" 2>&1 >/dev/null)" || status=$?
    check "altered name: $command $input refused (status $status): $message" test "$status" == 1
    check "altered name: $command $input says why" grep -q 'ends in a dot or a space' <<<"$message"
done
check "altered name: nothing made" test "$(ls -A "$work/altered")" == "$before"

# --sfx=linux: ktf.exe in the windows folder of the build's program folder finds the Linux stub one up.
mkdir -p "$work/linux-sfx"
cp -p "$source" "$work/linux-sfx/Report2004.txt"
made="$(wine_ktf "$work/linux-sfx" encrypt --keys-env -q --sfx=linux Report2004.txt)" || true
check "sfx=linux: ktf.exe made a self-extracting file for Linux ($made)" \
    test -n "$made" -a "$(head -c 4 "$work/linux-sfx/$made" 2>/dev/null | tail -c 3)" == "ELF"

# Names beyond ASCII come in as wide characters: one the code page holds goes there and back; one it
# cannot hold is refused with the cause, never turned into look-alikes or question marks.
mkdir -p "$work/names"
printf 'r' >"$work/names/résumé.txt"
printf 'j' >"$work/names/日本語.txt" # beyond the code page Wine gives a session without a language (1252)
wine_ktf "$work/names" encrypt --keys-env -q --remove-source résumé.txt >/dev/null || true
made="$(cd "$work/names" && ls -- *.KT3 || true)"
if [[ -n "$made" ]]; then (cd "$work/names" && wine "$windows_ktf" decrypt --keys-env -q "$made" >/dev/null) || true; fi
check "wide names: résumé.txt there and back ($made)" test "$(cat "$work/names/résumé.txt" 2>/dev/null)" == r
status=0
message="$(cd "$work/names" && wine "$windows_ktf" encrypt --keys-env 日本語.txt 2>&1 >/dev/null)" || status=$?
check "wide names: a name the code page cannot hold is refused (status $status): $message" \
    grep -q "日本語.txt: holds characters this system's code page" <<<"$message"
check "wide names: nothing made of it" test "$(ls "$work/names" | wc -l)" == 3

echo "wine checks done in $((SECONDS - started)) s"
echo "$passes passed, $failures failed"
((failures == 0))
