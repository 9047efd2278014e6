#!/usr/bin/env bash
# Times GoCipher and RtnCipher, driven as the application drives them, against the tools a user would
# otherwise pick for the same file: age (to a generated key) and openssl enc -aes-256-ctr.
#
#   bench/drivers/run.sh [BUILD_DIR] [SIZE_MIB]      (defaults: build, 256)
#
# Needs /usr/bin/time (package "time") for peak memory; age and openssl are timed when installed.
# Each command runs RUNS times (default 3); the fastest run counts.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
size_mib=${2:-256}
drive=$build/bin/drive_jobs
[[ -x $drive ]] || { echo "build drive_jobs first: cmake --build $build --target drive_jobs" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ktf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((size_mib * 1048576)) /dev/urandom > data.bin
want=$(sha256sum < data.bin)

best_seconds=0 best_cpu=0 best_rss=0 last_out=""
# measure CMD...: fastest wall time (seconds) over RUNS runs, with its processor time (user + system
# seconds) and peak resident set (KiB) as /usr/bin/time reports them.
measure() {
    best_seconds=0 best_cpu=0 best_rss=0
    for ((run = 0; run < ${RUNS:-3}; ++run)); do
        local start end seconds cpu rss
        start=$(date +%s%N)
        last_out=$(/usr/bin/time -f '%U %S %M' -o usage.txt "$@")
        end=$(date +%s%N)
        seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
        read -r cpu rss < <(tail -n 1 usage.txt | awk '{ printf "%.2f %d\n", $1 + $2, $3 }')
        if [[ $best_seconds == 0 ]] || awk -v s="$seconds" -v b="$best_seconds" 'BEGIN { exit !(s < b) }'; then
            best_seconds=$seconds best_cpu=$cpu best_rss=$rss
        fi
    done
}

declare -a names=() seconds=() cpus=() rss=()
record() {
    names+=("$1") seconds+=("$best_seconds") cpus+=("$best_cpu") rss+=("$best_rss")
}

for level in F 2 3; do
    measure "$drive" encrypt "$level" "$work/data.bin"
    record "GoCipher level $level"
    encrypted=$last_out
    measure "$drive" decode "$work/$encrypted"
    record "RtnCipher level $level"
    [[ $(sha256sum < data.bin) == "$want" ]] || { echo "level $level: decoded file differs" >&2; exit 1; }
    rm -f "$work/$encrypted"
done

if command -v age > /dev/null && command -v age-keygen > /dev/null; then
    age-keygen -o key.txt 2> /dev/null
    recipient=$(age-keygen -y key.txt)
    measure age -r "$recipient" -o data.age data.bin
    record "age encrypt"
    rm -f data.age
fi
if command -v openssl > /dev/null; then
    measure openssl enc -aes-256-ctr -pbkdf2 -pass pass:x -in data.bin -out data.ossl
    record "openssl aes-256-ctr"
    rm -f data.ossl
fi

reference() {  # seconds of the named tool, or empty
    local i
    for i in "${!names[@]}"; do
        if [[ ${names[$i]} == "$1" ]]; then echo "${seconds[$i]}"; fi
    done
}
age_s=$(reference "age encrypt")
ossl_s=$(reference "openssl aes-256-ctr")

printf '%s MiB file on %s; load average %s\n' "$size_mib" "$(df --output=fstype "$work" | tail -n 1)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %9s %9s %9s %12s %9s %9s\n' "command" "seconds" "cpu s" "MiB/s" "peak KiB" "vs age" "vs ossl"
for i in "${!names[@]}"; do
    awk -v n="${names[$i]}" -v s="${seconds[$i]}" -v c="${cpus[$i]}" -v r="${rss[$i]}" -v m="$size_mib" \
        -v a="${age_s:-0}" -v o="${ossl_s:-0}" 'BEGIN {
        printf "%-22s %9.3f %9.2f %9.0f %12d %9s %9s\n", n, s, c, m / s, r,
               (a > 0 ? sprintf("%.2f", s / a) : "-"), (o > 0 ? sprintf("%.2f", s / o) : "-")
    }'
done
