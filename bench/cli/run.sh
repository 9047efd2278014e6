#!/usr/bin/env bash
# Times ktf on one file, side by side in one run, against the tools a user would otherwise pick for the
# same job: age (to a generated key), openssl enc -aes-256-ctr -pbkdf2, gpg --symmetric without
# compression, and cp, which only copies and so is the limit for any of them.
#
#   bench/cli/run.sh [BUILD_DIR] [SIZE_MIB]      (defaults: build, 256)
#
# Goals: ktf encrypt no slower than age encrypting the same file, and the filter form within 10% of the
# file form. Each command runs RUNS times (default 3), each time writing a new output (the last one is
# removed first, untimed, as replacing a file costs some file systems a write-back) after the page cache
# was written back; the fastest run counts. age, openssl and gpg are timed when installed (apt-get install age openssl gnupg); /usr/bin/time
# (package "time") adds the processor time.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
size_mib=${2:-256}
ktf=$build/bin/ktf
[[ -x $ktf ]] || { echo "build ktf first: cmake --build $build --target ktf" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ktf-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((size_mib * 1048576)) /dev/urandom > data.bin
want=$(sha256sum < data.bin)
export KEYTWINE_PASSWORD='Ab3x/Q.w _+-%&#>' KEYTWINE_KEYWORD='<?\$@=*.zZ09 mixedCase'
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"

best_seconds=0 best_cpu=-
# measure OUTPUT SHELL_COMMAND: the fastest wall time over RUNS runs of the command, which writes OUTPUT,
# with its processor time when /usr/bin/time is there.
measure() {
    best_seconds=0 best_cpu=-
    local output="$1"
    shift
    for ((run = 0; run < ${RUNS:-3}; ++run)); do
        rm -f $output
        sync
        local start end seconds cpu=-
        start=$(date +%s%N)
        if [[ -x /usr/bin/time ]]; then
            /usr/bin/time -f '%U %S' -o usage.txt bash -c "$1"
            cpu=$(tail -n 1 usage.txt | awk '{ printf "%.2f", $1 + $2 }')
        else
            bash -c "$1"
        fi
        end=$(date +%s%N)
        seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
        if [[ $best_seconds == 0 ]] || awk -v s="$seconds" -v b="$best_seconds" 'BEGIN { exit !(s < b) }'; then
            best_seconds=$seconds best_cpu=$cpu
        fi
    done
}

declare -a names=() seconds=() cpus=()
record() {
    names+=("$1") seconds+=("$best_seconds") cpus+=("$best_cpu")
}
same() { # same FILE NAME: fails the run unless FILE holds the original data
    [[ $(sha256sum < "$1") == "$want" ]] || { echo "$2: the restored file differs" >&2; exit 1; }
}

measure copy.bin "cp data.bin copy.bin"
record "cp"
rm -f copy.bin

# ktf, file form: the output beside the input, then decrypted in a folder of its own.
measure "*.KT3" "'$ktf' encrypt --keys-env -q data.bin > name.txt"
record "ktf encrypt (file)"
encrypted=$(cat name.txt)
mkdir -p restore
mv "$encrypted" restore/
measure restore/data.bin "'$ktf' decrypt --keys-env -q 'restore/$encrypted' > /dev/null"
record "ktf decrypt (file)"
same restore/data.bin "ktf decrypt (file)"

# ktf, filter form: the same bytes through standard input and output.
measure data.filter "'$ktf' encrypt --keys-env -q - < data.bin > data.filter"
record "ktf encrypt (filter)"
cmp -s data.filter "restore/$encrypted" || { echo "the filter form's bytes differ from the file's" >&2; exit 1; }
measure data.back "'$ktf' decrypt --keys-env -q - < data.filter > data.back"
record "ktf decrypt (filter)"
same data.back "ktf decrypt (filter)"
rm -rf restore data.filter data.back

if command -v age > /dev/null && command -v age-keygen > /dev/null; then
    age-keygen -o key.txt 2> /dev/null
    recipient=$(age-keygen -y key.txt)
    measure data.age "age -r $recipient -o data.age data.bin"
    record "age encrypt"
    measure data.back "age -d -i key.txt -o data.back data.age"
    record "age decrypt"
    same data.back "age"
    rm -f data.age data.back
fi
if command -v openssl > /dev/null; then
    measure data.ossl "openssl enc -aes-256-ctr -pbkdf2 -pass pass:x -in data.bin -out data.ossl"
    record "openssl encrypt"
    measure data.back "openssl enc -d -aes-256-ctr -pbkdf2 -pass pass:x -in data.ossl -out data.back"
    record "openssl decrypt"
    same data.back "openssl"
    rm -f data.ossl data.back
fi
if command -v gpg > /dev/null; then
    gpg_options="--batch --yes --quiet --pinentry-mode loopback --passphrase x"
    measure data.gpg "gpg $gpg_options --symmetric --compress-algo none -o data.gpg data.bin"
    record "gpg encrypt"
    measure data.back "gpg $gpg_options --decrypt -o data.back data.gpg 2> /dev/null"
    record "gpg decrypt"
    same data.back "gpg"
    rm -f data.gpg data.back
fi

reference() { # seconds of the named command, or empty
    local i
    for i in "${!names[@]}"; do
        if [[ ${names[$i]} == "$1" ]]; then echo "${seconds[$i]}"; fi
    done
}
age_s=$(reference "age encrypt")
cp_s=$(reference "cp")

printf '%s MiB file on %s; %s processors; load average %s\n' "$size_mib" "$(df --output=fstype "$work" | tail -n 1)" \
    "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %9s %9s %9s %9s %9s\n' "command" "seconds" "cpu s" "MiB/s" "vs age" "vs cp"
for i in "${!names[@]}"; do
    awk -v n="${names[$i]}" -v s="${seconds[$i]}" -v c="${cpus[$i]}" -v m="$size_mib" -v a="${age_s:-0}" \
        -v p="${cp_s:-0}" 'BEGIN {
        printf "%-22s %9.3f %9s %9.0f %9s %9s\n", n, s, c, m / s, (a > 0 ? sprintf("%.2f", s / a) : "-"),
               (p > 0 ? sprintf("%.2f", s / p) : "-")
    }'
done
file_s=$(reference "ktf encrypt (file)")
filter_s=$(reference "ktf encrypt (filter)")
awk -v f="$file_s" -v g="$filter_s" -v a="${age_s:-0}" 'BEGIN {
    printf "goals: ktf encrypt %s age (%.2f); filter form at %.0f%% of the file form'\''s time (within 110%%: %s)\n",
           (a > 0 ? (f <= a ? "no slower than" : "SLOWER than") : "not compared with"), (a > 0 ? f / a : 0),
           100 * g / f, (g <= 1.1 * f ? "yes" : "NO")
}'
