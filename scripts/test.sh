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

# Runs one fuzz target and says in one line how many inputs it ran, how big
# its corpus is and whether it crashed. A crash shows the report's end and
# stops the script; the whole report and the input that crashed stay in
# build-fuzz/.
fuzz() {
    local target=$1
    shift
    local log="$scratch/$target.log" status=0
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 "build-fuzz/tests/$target" \
        -artifact_prefix=build-fuzz/ "$@" >"$log" 2>&1 || status=$?
    local runs seconds corpus
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    seconds=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$log" | tail -n 1)
    corpus=$(grep -o 'corp: [0-9]*/[0-9]*[KMG]*b' "$log" | tail -n 1 | sed 's|corp: \(.*\)/\(.*\)|\1 inputs (\2)|')
    if [ "$status" -ne 0 ]; then
        echo "$target: crashed (exit status $status), corpus ${corpus:-unknown}:" >&2
        tail -n 30 "$log" >&2
        cp "$log" "build-fuzz/$target.log"
        echo "The whole report: build-fuzz/$target.log" >&2
        exit 1
    fi
    echo "$target: ${runs:-?} runs in ${seconds:-?} s, corpus ${corpus:-unknown}, 0 crashes"
}

fuzz fuzz_receive -runs=20000 -seed=1 -max_len=512 build-fuzz/corpus tests/fuzz/corpus/receive
# The record-file reader (with the loading File > Open runs) and the wave
# analysis, a shorter run each, from their seeds.
for target in recordfile analysis; do
    fuzz "fuzz_$target" -runs=5000 -seed=1 -max_len=4096 "build-fuzz/corpus-$target" \
        "tests/fuzz/corpus/$target"
done

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DODV_SANITIZE=ON >/dev/null
ninja -C build-test
QT_QPA_PLATFORM=offscreen ctest --test-dir build-test --output-on-failure -j "$jobs"
