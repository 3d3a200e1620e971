#!/usr/bin/env bash
# Opens the viewer on a simulated sensor again and again, as a user starting
# `wave-viewer --port` would, and checks what the sensor's end sees and what
# a signal leaves behind:
#
#   - each opening sends one synchronisation request ("srt" in the debug
#     lines) before the answer comes: none is repeated early;
#   - SIGTERM, SIGINT and SIGHUP (in turn) end the viewer with status 0, with
#     no lock file of its port left, and the next opening works at once.
#
# Usage: scripts/check-link.sh [BUILD_FOLDER] [OPENINGS]
# (default build, 20). The viewer runs offscreen; nothing is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
openings=${2:-20}
for program in wave-viewer odv-sim; do
    if [ ! -x "$build/$program" ]; then
        echo "No $build/$program: build it first (ninja -C $build wave-viewer odv-sim)." >&2
        exit 2
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/odv-check.XXXXXX")
sim_pid=""
viewer=""
finish() {
    [ -z "$viewer" ] || kill -KILL "$viewer" 2>/dev/null || true
    [ -z "$sim_pid" ] || { kill -TERM "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; } || true
    rm -rf "$scratch"
}
trap finish EXIT
# The viewer's settings and records, the simulator's link: all in the scratch
# folder.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

"$build/odv-sim" --name check >"$scratch/sim.out" 2>"$scratch/sim.log" &
sim_pid=$!
for _ in $(seq 300); do
    [ -s "$scratch/sim.out" ] && break
    sleep 0.1
done
device=$(head -n 1 "$scratch/sim.out")
[ -n "$device" ] || { echo "The simulator did not start." >&2; exit 1; }
lock="/run/lock/LCK..$(echo "${device#/dev/}" | tr / _)"
echo "Simulator on $device; $openings openings."

signals=(TERM INT HUP)
failures=0
for n in $(seq "$openings"); do
    signal=${signals[$(((n - 1) % 3))]}
    log="$scratch/viewer-$n.log"
    "$build/wave-viewer" --debug --language en --port "$XDG_RUNTIME_DIR/odv-sim/check" 2>"$log" &
    viewer=$!
    # Synchronised: the answer was read.
    for _ in $(seq 600); do
        grep -q 'sync successfully' "$log" && break
        kill -0 "$viewer" 2>/dev/null || break
        sleep 0.1
    done
    synced=$(grep -c 'sync successfully' "$log" || true)
    requests=$(grep -c 'srt "\$SDGSC,1\*hh' "$log" || true)
    kill "-$signal" "$viewer"
    status=0
    wait "$viewer" || status=$?
    viewer=""
    problems=()
    [ "$synced" -ge 1 ] || problems+=("no synchronisation")
    [ "$requests" -eq 1 ] || problems+=("$requests sync requests")
    [ "$status" -eq 0 ] || problems+=("exit status $status after SIG$signal")
    [ ! -e "$lock" ] || problems+=("lock file $lock left")
    grep -q 'Cannot open port' "$log" && problems+=("the port did not open")
    if [ ${#problems[@]} -eq 0 ]; then
        printf 'opening %2d: 1 sync request, SIG%s, exit 0\n' "$n" "$signal"
    else
        printf 'opening %2d: %s\n' "$n" "$(IFS=';'; echo "${problems[*]}")"
        sed 's/^/    /' "$log" | tail -n 20
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures of $openings openings went wrong." >&2
    exit 1
fi
echo "All $openings openings: one sync request each, a clean end on every signal."
