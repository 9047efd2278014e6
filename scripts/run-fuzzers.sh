#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build-fuzz/ and runs each for a bounded time as
# a CTest test (label fuzz), starting from its seed corpus in tests/fuzz/corpus/<fuzzer>/. Fails on a
# crash, a leak or a failed check; the input that caused it is kept in build-fuzz/artifacts/.
#   scripts/run-fuzzers.sh [SECONDS|auto] [FUZZER...]    all fuzzers by default
# SECONDS is the time of each fuzzer. Without it (or with "auto", as the test command runs them) the
# fuzzers share a fixed budget: they run side by side, one per processor, and each gets an equal share of
# KTF_FUZZ_BUDGET seconds of wall-clock time (default 240) on every processor, at most 60 seconds and at
# least 10. With 8 fuzzers on 2 processors that is a minute each and 4 minutes in all; each fuzzer added
# shortens the others' time instead of lengthening the run, so the fuzzing stays within about 5 minutes
# however many targets there are.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
seconds=auto
if [[ "${1:-}" =~ ^([0-9]+|auto)$ ]]; then
    seconds="$1"
    shift
fi
build="$top/build-fuzz"
jobs="$(nproc)"

select=()
if (($# > 0)); then
    select=(-R "^($(IFS='|'; echo "$*"))\$")
fi

configure() {
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DKTF_BUILD_FUZZERS=ON -DKTF_FUZZ_SECONDS="$1" -DKTF_BUILD_TESTS=OFF -DKTF_BUILD_BENCH=OFF \
        -DKTF_BUILD_WINDOWS_STUB=OFF >/dev/null
}

if [[ "$seconds" == auto ]]; then
    configure 60
    count="$(ctest --test-dir "$build" -N -L fuzz "${select[@]}" | sed -n 's/^Total Tests: //p')"
    budget="${KTF_FUZZ_BUDGET:-240}"
    seconds=$((budget * jobs / (count > 0 ? count : 1)))
    seconds=$((seconds > 60 ? 60 : seconds < 10 ? 10 : seconds))
    echo "run-fuzzers: $count fuzzers on $jobs processors, $seconds seconds each"
fi
configure "$seconds"
cmake --build "$build" --target ktf_fuzzers -j "$jobs"
ctest --test-dir "$build" -L fuzz --output-on-failure -j "$jobs" "${select[@]}"
