#!/usr/bin/env bash
# Installs what is needed, runs the fuzz target over a fixed number of inputs,
# then builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them headless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

# Every temporary file of the fuzz runs and the tests goes into one folder
# that is removed at the end, whatever the outcome: nothing stays in /tmp.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/odv-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

# The fuzz target needs clang's libFuzzer. It starts from the seed corpus kept
# in the repository (one input per sentence and frame kind); what it finds
# new goes into build-fuzz/corpus.
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DODV_SANITIZE=ON \
    -DODV_FUZZ=ON -DODV_SIM=OFF >/dev/null
ninja -C build-fuzz fuzz_receive fuzz_recordfile fuzz_analysis
mkdir -p build-fuzz/corpus build-fuzz/corpus-recordfile build-fuzz/corpus-analysis
# Leak detection stays on; what the system libraries keep until exit is in
# the suppression file.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
    build-fuzz/tests/fuzz_receive -runs=20000 -seed=1 -max_len=512 build-fuzz/corpus \
    tests/fuzz/corpus/receive 2>&1 | tail -n 3
# The record-file reader (with the loading File > Open runs) and the wave
# analysis, a shorter run each, from their seeds.
for target in recordfile analysis; do
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        "build-fuzz/tests/fuzz_$target" -runs=5000 -seed=1 -max_len=4096 \
        "build-fuzz/corpus-$target" "tests/fuzz/corpus/$target" 2>&1 | tail -n 2
done

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DODV_SANITIZE=ON >/dev/null
ninja -C build-test
QT_QPA_PLATFORM=offscreen ctest --test-dir build-test --output-on-failure -j "$jobs"
