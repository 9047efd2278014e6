#!/usr/bin/env bash
# Times ktf's jobs against the plain copy tools, each pair run side by side in one run, with the input in
# the page cache: what is measured is ktf's own cost over moving the bytes.
#
#   bench/cli/jobs.sh [BUILD_DIR] [SIZE_MIB] [FILES]      (defaults: build, 512, 1000)
#
# Levels 1 to 3 (the goals are theirs: level 3 is measured); the sealed level's encryption is timed beside
# them for information, its key derivation included (about a second of it is the cost on purpose).
#
#   ktf encrypt FILE        against  cp FILE            (goal: at most 1.3 times)
#   ktf decrypt FILE        against  cp FILE            (goal: at most 1.3 times)
#   ktf encrypt - < FILE    against  cat FILE           (goal: at most 1.3 times; also decrypt)
#   ktf encrypt -r TREE     against  ccrypt -e -r TREE  (FILES files of 4 KiB; goal: at most 1.5 times)
#   dd bs=256K FILE         against  cp FILE            (for reference: a copy through user space in blocks
#                                                        of ktf's size, with no transform, is ktf's floor)
#   peak resident memory of ktf encrypting FILE         (goal: at most 16 MiB)
#   drive_jobs (the exported interface, driven slice by slice as the window drives it) against ktf, when
#   built (KTF_BUILD_BENCH=ON).
#
# Needs /usr/bin/time (package "time") and ccrypt (package "ccrypt", listed in scripts/debian-packages.txt).
# Each command runs RUNS times (default 5), the two of a pair in turn; the fastest run of each counts.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
size_mib=${2:-512}
files=${3:-1000}
runs=${RUNS:-5}
ktf=$build/bin/ktf
drive=$build/bin/drive_jobs
[[ -x $ktf ]] || { echo "build ktf first: cmake --build $build --target ktf" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ktf-jobs-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((size_mib * 1048576)) /dev/urandom > data.bin
cat data.bin > /dev/null # into the page cache
export KEYTWINE_PASSWORD='Ab3x/Q.w _+-%&#>' KEYTWINE_KEYWORD='<?\$@=*.zZ09 mixedCase'

# timed CMD: "WALL CPU" seconds of one run of the shell command (CPU: user and system time of all its
# threads), after the page cache was written back. On a loaded machine the processor time is the steadier.
timed() {
    sync
    /usr/bin/time -f '%e %U %S' -o usage.txt bash -c "$1"
    awk '{ printf "%.3f %.3f", $1, $2 + $3 }' usage.txt
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

# pair NAME GOAL SETUP BASE_NAME BASE_CMD KTF_CMD: runs SETUP (untimed) before each command, then the two
# commands in turn RUNS times, and prints the fastest of each (wall and processor time) and their ratio.
pair() {
    local name="$1" goal="$2" setup="$3" base_name="$4" base="$5" own="$6" b="" k="" bc="" kc="" t
    for ((run = 0; run < runs; ++run)); do
        bash -c "$setup"
        t=$(timed "$base")
        b=$(min "$b" "${t% *}") bc=$(min "$bc" "${t#* }")
        bash -c "$setup"
        t=$(timed "$own")
        k=$(min "$k" "${t% *}") kc=$(min "$kc" "${t#* }")
    done
    awk -v n="$name" -v bn="$base_name" -v b="$b" -v k="$k" -v bc="$bc" -v kc="$kc" -v g="$goal" 'BEGIN {
        r = k / b
        printf "%-28s %7.3f s (cpu %6.3f)   %-13s %7.3f s (cpu %6.3f)   ratio %5.2f (goal <= %s: %s)\n", n, k, kc,
               bn, b, bc, r, g, (g == "-" ? "-" : (r <= g ? "met" : "NOT MET"))
    }'
}

printf '%s MiB in the page cache, %s files of 4 KiB; %s processors; load average %s; file system %s\n' \
    "$size_mib" "$files" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(df --output=fstype . | tail -n 1)"

encrypted=$("$ktf" encrypt -l 3 --keys-env -q data.bin)
mkdir -p restore
mv "$encrypted" restore/
pair "ktf encrypt (file)" 1.3 "rm -f copy.bin '$encrypted'" "cp" "cp data.bin copy.bin" \
    "'$ktf' encrypt -l 3 --keys-env -q data.bin > /dev/null"
pair "ktf decrypt (file)" 1.3 "rm -f copy.bin restore/data.bin" "cp" "cp data.bin copy.bin" \
    "'$ktf' decrypt --keys-env -q 'restore/$encrypted' > /dev/null"
cmp -s data.bin restore/data.bin || { echo "ktf decrypt gave other bytes" >&2; exit 1; }
pair "ktf encrypt (filter)" 1.3 "rm -f copy.bin data.filter" "cat" "cat data.bin > copy.bin" \
    "'$ktf' encrypt -l 3 --keys-env -q - < data.bin > data.filter"
cmp -s data.filter "restore/$encrypted" || { echo "the filter form's bytes differ from the file's" >&2; exit 1; }
pair "ktf decrypt (filter)" 1.3 "rm -f copy.bin data.back" "cat" "cat data.bin > copy.bin" \
    "'$ktf' decrypt -l 3 --keys-env -q - < data.filter > data.back"
cmp -s data.bin data.back || { echo "the filter form gave other bytes" >&2; exit 1; }
rm -f copy.bin data.filter data.back restore/data.bin
pair "dd bs=256K (no transform)" "-" "rm -f copy.bin data.dd" "cp" "cp data.bin copy.bin" \
    "dd if=data.bin of=data.dd bs=256K status=none"
rm -f data.dd
pair "ktf encrypt -l 4 (file)" "-" "rm -f copy.bin ./*.KT4" "cp" "cp data.bin copy.bin" \
    "'$ktf' encrypt -l 4 --keys-env -q data.bin > /dev/null"
rm -f copy.bin ./*.KT4

if [[ -x $drive ]]; then
    pair "ktf encrypt (file)" "-" "rm -f '$encrypted'" "drive_jobs" "'$drive' encrypt 3 data.bin > /dev/null" \
        "'$ktf' encrypt -l 3 --keys-env -q data.bin > /dev/null"
    rm -f "$encrypted"
fi

rm -f "$encrypted"
/usr/bin/time -f '%M' -o rss.txt "$ktf" encrypt -l 3 --keys-env -q data.bin > /dev/null
awk -v k="$(tail -n 1 rss.txt)" 'BEGIN { printf "peak memory of ktf encrypt: %.1f MiB (goal <= 16: %s)\n", k / 1024, (k <= 16384 ? "met" : "NOT MET") }'
rm -f ./*.KT3 data.bin
rm -rf restore

# A tree of small files: 10 folders of FILES / 10 files each.
mkdir tree
for ((d = 0; d < 10; ++d)); do
    mkdir "tree/d$d"
    for ((f = 0; f < files / 10; ++f)); do head -c 4096 /dev/urandom > "tree/d$d/f$f.bin"; done
done
if command -v ccrypt > /dev/null; then
    pair "ktf encrypt -r" 1.5 "rm -rf work && cp -a tree work" "ccrypt -e -r" "ccrypt -e -r -K key work" \
        "'$ktf' encrypt -l 3 --keys-env -q -r work > /dev/null"
else
    echo "ccrypt is not installed (apt-get install ccrypt): the batch of small files is not compared"
fi
