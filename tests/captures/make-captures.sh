#!/bin/sh
# Makes the regression captures of this folder again: each session of
# tests/test_capturecorpus.cpp is played against odv-sim with its misbehave
# options while the settings page captures the line, and what the page shows
# at the end is written beside the capture (NAME.outcome.json).
#
#   tests/captures/make-captures.sh [build folder]
#
# Look at the new outcome files before committing them: they are what every
# later replay must show.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
ninja -C "$build" test_capturecorpus odv-sim
ASAN_OPTIONS=detect_leaks=0 ODV_MAKE_CAPTURES="$here" ODV_SIM="$build/odv-sim" QT_QPA_PLATFORM=offscreen \
    "$build/tests/test_capturecorpus" make
