#!/usr/bin/env bash
# ktf.exe under Wine against the Linux ktf and the application's engine calls: at levels 1 to 3, plain and
# self-extracting (for Windows receivers), ktf.exe makes the very files the Linux ktf makes, decrypts what
# the Linux ktf and the application make, and the Linux ktf decrypts what ktf.exe makes. Sealed files (level
# 4) made on either system open on the other. Also the filter form, keys typed at the console, and a failing
# command.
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
# Sealed files with a small key cost, which they record; both programs take it from here.
export KTF_SEAL_COST=1,8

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

# The sealed level: a new file each time, so each side opens the other's, with the name and time that
# travel inside it; ktf.exe refuses the Linux ktf's file under a wrong key and writes nothing.
mkdir -p "$work/sealed/linux" "$work/sealed/windows"
for side in linux windows; do cp -p "$source" "$work/sealed/$side/Report2004.txt"; done
linux_name="$(cd "$work/sealed/linux" && "$linux_ktf" encrypt --keys-env -q -l 4 Report2004.txt)"
windows_name="$(wine_ktf "$work/sealed/windows" encrypt --keys-file "$(winepath -w "$work/keys.txt")" -q -l 4 Report2004.txt)"
for name in "$linux_name" "$windows_name"; do
    check "sealed: $name is a random name with the sealed extension" grep -qE '^[A-Za-z0-9]{8,12}\.KT4$' <<<"$name"
done
for side in linux windows; do rm "$work/sealed/$side/Report2004.txt"; done
mv "$work/sealed/linux/$linux_name" "$work/sealed/windows/"
mv "$work/sealed/windows/$windows_name" "$work/sealed/linux/"
status=0
message="$(cd "$work/sealed/windows" && KEYTWINE_KEYWORD="${keyword%?}3" wine "$windows_ktf" decrypt --keys-env -q "$linux_name" 2>&1 >/dev/null)" ||
    status=$?
check "sealed: ktf.exe refuses a wrong key (status $status): $message" test "$status" == 1
check "sealed: the refusal names the file and the cause" grep -q "$linux_name.*wrong keys" <<<"$message"
check "sealed: the refusal writes nothing" test "$(ls -A "$work/sealed/windows")" == "$linux_name"
restored="$(wine_ktf "$work/sealed/windows" decrypt --keys-env -q "$linux_name")"
check "sealed: ktf.exe restores the name of ktf's file ($restored)" test "$restored" == Report2004.txt
restored="$(cd "$work/sealed/linux" && "$linux_ktf" decrypt --keys-env -q "$windows_name")"
check "sealed: ktf restores the name of ktf.exe's file ($restored)" test "$restored" == Report2004.txt
for side in linux windows; do
    check "sealed: the $side side restores the other's file" same_file "$source" "$work/sealed/$side/Report2004.txt"
    check "sealed: the $side side restores the other's time" same_time "$source" "$work/sealed/$side/Report2004.txt"
done

# A sealed file whose inner name Windows would store under another name (a trailing dot): ktf.exe
# restores it under the sealed file's own name instead, and says so.
mkdir -p "$work/sealed-dot"
printf 'd' >"$work/sealed-dot/dot."
dot_sealed="$(cd "$work/sealed-dot" && "$linux_ktf" encrypt --keys-env -q --remove-source "dot.")"
restored="$(wine_ktf "$work/sealed-dot" decrypt --keys-env -q "$dot_sealed")" || true
check "sealed dot: ktf.exe restores under the own name ($restored)" test "$restored" == "${dot_sealed%.KT4}"
check "sealed dot: the content is there under that name" test "$(cat "$work/sealed-dot/${dot_sealed%.KT4}" 2>/dev/null)" == d

# A self-extracting sealed file: a program, the sealed file and the trailer that locates it. ktf.exe
# reads it through the trailer without running it (the program here is a stand-in).
le64() { # the bytes of a number as an unsigned 64-bit little-endian field
    local value="$1" i
    for i in 0 1 2 3 4 5 6 7; do
        printf '\\x%02x' $((value & 255))
        value=$((value >> 8))
    done
}
mkdir -p "$work/sealed-sfx"
cp -p "$source" "$work/sealed-sfx/Report2004.txt"
sealed_name="$(cd "$work/sealed-sfx" && "$linux_ktf" encrypt --keys-env -q --remove-source Report2004.txt)"
program="MZ stand-in receiver, never run"
sfx_name="${sealed_name%.KT4}.KT4.exe"
{
    printf '%s' "$program"
    cat "$work/sealed-sfx/$sealed_name"
    printf 'KT4SFX\x1a\x01'
    printf "$(le64 ${#program})$(le64 "$(stat -c %s "$work/sealed-sfx/$sealed_name")")"
} >"$work/sealed-sfx/$sfx_name"
rm "$work/sealed-sfx/$sealed_name"
info="$(wine_ktf "$work/sealed-sfx" info "$sfx_name")" || true
check "sealed sfx: ktf.exe tells a self-extracting sealed file ($info)" grep -q "sealed self-extracting file for Windows" <<<"$info"
restored="$(wine_ktf "$work/sealed-sfx" decrypt --keys-env -q --remove-source "$sfx_name")" || true
check "sealed sfx: ktf.exe restores its name ($restored)" test "$restored" == Report2004.txt
check "sealed sfx: ktf.exe restores its content" same_file "$source" "$work/sealed-sfx/Report2004.txt"
check "sealed sfx: the self-extracting file went" test "$(ls -A "$work/sealed-sfx")" == Report2004.txt

# The sealed filter form, both ways.
"$linux_ktf" encrypt --keys-env -l 4 - <"$source" >"$work/sealed/filter.linux"
(cd "$work" && wine "$windows_ktf" decrypt --keys-env -l 4 - <"$work/sealed/filter.linux" >"$work/sealed/filter.opened-on-windows") || true
check "sealed filter: ktf.exe opens ktf's stream" same_file "$source" "$work/sealed/filter.opened-on-windows"
(cd "$work" && wine "$windows_ktf" encrypt --keys-env -l 4 - <"$source" >"$work/sealed/filter.windows") || true
"$linux_ktf" decrypt --keys-env -l 4 - <"$work/sealed/filter.windows" >"$work/sealed/filter.opened-on-linux" || true
check "sealed filter: ktf opens ktf.exe's stream" same_file "$source" "$work/sealed/filter.opened-on-linux"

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
typed_name="$(cd "$work/typed" && ls -- *.KT4 || true)" # the default level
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
dotted="$(cd "$work/altered" && "$linux_ktf" encrypt --keys-env -q -l 3 --remove-source "dot.")"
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
made="$(wine_ktf "$work/linux-sfx" encrypt --keys-env -q -l 3 --sfx=linux Report2004.txt)" || true
check "sfx=linux: ktf.exe made a self-extracting file for Linux ($made)" \
    test -n "$made" -a "$(head -c 4 "$work/linux-sfx/$made" 2>/dev/null | tail -c 3)" == "ELF"

# Names beyond ASCII come in as wide characters: one the code page holds goes there and back; one it
# cannot hold is refused with the cause, never turned into look-alikes or question marks.
mkdir -p "$work/names"
printf 'r' >"$work/names/résumé.txt"
printf 'j' >"$work/names/日本語.txt" # beyond the code page Wine gives a session without a language (1252)
wine_ktf "$work/names" encrypt --keys-env -q -l 3 --remove-source résumé.txt >/dev/null || true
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
