#!/usr/bin/env bash
# Installs what is needed, builds the viewer (Release) and starts it beside a
# simulated sensor, with the simulator's port already open. The simulator
# stops when the viewer closes. Arguments after the script go to odv-sim
# (for example --factory-id 30133000 for a sensor with short live frames).
#
# Without a display the viewer runs on a virtual screen (Xvfb, with the
# openbox window manager): the script says so, saves a screenshot after a
# few seconds, tells where it is and keeps running until Ctrl-C.
#
# Ctrl-C, SIGTERM or SIGHUP ends the viewer, the simulator and the virtual
# screen in that order and the script with status 0; nothing is left in
# /tmp. The logs stay in build/run/ when something failed.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n== %s\n' "$*"; }

step "1/5 Packages: checking what building and running need"
bash scripts/install-deps.sh
echo "Packages ready."

step "2/5 Building the viewer and the simulated sensor (Release, in build/)"
started=$SECONDS
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_TESTS=OFF >/dev/null
ninja -C build wave-viewer odv-sim
echo "Built in $((SECONDS - started)) s."

step "3/5 User manual (build/user-manual.pdf)"
ninja -C build manual

# Everything the run leaves behind lives in build/run/: the logs of the
# simulator, the viewer and the virtual screen. It goes at the end of a run
# that ended cleanly and stays after a failure, for reading.
run_dir="$PWD/build/run"
rm -rf "$run_dir"
mkdir -p "$run_dir"
# Outside a desktop session (ssh, a console) Qt would make its runtime
# folder in /tmp.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$run_dir/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
viewer=""
window_manager=""
xserver=""
sim_pid=""
failed=0
# Ends one process and waits for it; a viewer or simulator that ended with a
# status other than 0 counts as a failure.
end() {
    local pid=$1 judged=$2 status=0
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?
    if [ "$judged" = yes ] && [ "$status" -ne 0 ]; then
        failed=1
    fi
}
# The viewer first (it closes its port and finishes a recording), then the
# simulator, then the virtual screen.
stop() {
    local status=$1
    trap - INT TERM HUP EXIT
    end "$viewer" yes
    end "$sim_pid" yes
    end "$window_manager" no
    end "$xserver" no
    if [ "$status" -eq 0 ] && [ "$failed" -eq 0 ]; then
        rm -rf "$run_dir"
    else
        echo "Something went wrong: the logs are kept in $run_dir/ ($(cd "$run_dir" && echo *.log))." >&2
        [ "$status" -ne 0 ] || status=1
    fi
    exit "$status"
}
# Ctrl-C reaches the script alone: the programs below run in sessions of
# their own (setsid), so that the terminal's signal does not end them all at
# once; the script ends them in order.
trap 'echo; echo "Stopping."; stop 0' INT TERM HUP
trap 'stop $?' EXIT
# Waits until the viewer ends by itself (its window closed).
viewer_exit() {
    local status=0
    wait "$viewer" || status=$?
    viewer=""
    [ "$status" -eq 0 ] || failed=1
    exit 0
}
# A copy of a program's standard error in a log; the copy is not ended by
# the terminal's Ctrl-C or hang-up before the program is.
logged() {
    trap '' INT HUP
    exec tee -a "$run_dir/$1" >&2
}

step "4/5 Simulated sensor"
setsid build/odv-sim "$@" >"$run_dir/sim.out" 2> >(logged sim.log) &
sim_pid=$!
for _ in $(seq 100); do
    [ -s "$run_dir/sim.out" ] && break
    sleep 0.1
done
port=$(head -n1 "$run_dir/sim.out")
if [ -z "$port" ]; then
    echo "The simulated sensor did not start." >&2
    exit 1
fi
echo "Simulated sensor on $port"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    step "5/5 Viewer, connected to $port (close its window or press Ctrl-C to end)"
    setsid build/wave-viewer --port "$port" 2> >(logged viewer.log) &
    viewer=$!
    viewer_exit
fi

shot="$PWD/build/wave-viewer-screen.png"
step "5/5 Viewer, connected to $port, on a virtual screen"
cat <<TEXT
No display: the viewer runs on a virtual screen (Xvfb), where nobody can
see it. To work with it, run this script in a desktop session, or over
"ssh -X", or reach the virtual screen with a VNC server (for example x11vnc).
A screenshot of the virtual screen follows in a few seconds; Ctrl-C ends.
TEXT
# The X server picks a free display number and writes it on descriptor 3.
setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -nolisten unix \
    3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
xserver=$!
for _ in $(seq 100); do
    [ -s "$run_dir/display" ] && break
    sleep 0.1
done
if [ ! -s "$run_dir/display" ]; then
    echo "The virtual screen did not start:" >&2
    cat "$run_dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$run_dir/display")"
if command -v openbox >/dev/null 2>&1; then
    setsid openbox >"$run_dir/openbox.log" 2>&1 &
    window_manager=$!
fi
setsid build/wave-viewer --port "$port" 2> >(logged viewer.log) &
viewer=$!
sleep 6
if import -window root "$shot" 2>/dev/null; then
    echo "Screenshot of the virtual screen: $shot"
else
    echo "No screenshot could be taken (ImageMagick import failed)."
fi
viewer_exit
