#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build-fuzz/ and runs each for a bounded time as
# a CTest test (label fuzz), starting from its seed corpus in tests/fuzz/corpus/<fuzzer>/. Fails on a
# crash, a leak or a failed check; the input that caused it is kept in build-fuzz/artifacts/.
#   scripts/run-fuzzers.sh [SECONDS] [FUZZER...]    SECONDS per fuzzer (default 60); all fuzzers by default
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
seconds="${1:-60}"
shift || true
build="$top/build-fuzz"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKTF_BUILD_FUZZERS=ON -DKTF_FUZZ_SECONDS="$seconds" -DKTF_BUILD_TESTS=OFF -DKTF_BUILD_BENCH=OFF \
    -DKTF_BUILD_WINDOWS_STUB=OFF >/dev/null
cmake --build "$build" --target ktf_fuzzers -j "$(nproc)"

select=()
if (($# > 0)); then
    select=(-R "^($(IFS='|'; echo "$*"))\$")
fi
ctest --test-dir "$build" -L fuzz --output-on-failure -j "$(nproc)" "${select[@]}"
