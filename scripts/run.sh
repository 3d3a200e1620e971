#!/usr/bin/env bash
# Installs what is needed, builds the viewer (Release) and starts it beside a
# simulated sensor, with the simulator's port already open. The simulator
# stops when the viewer closes. Arguments after the script go to odv-sim
# (for example --factory-id 30133000 for a sensor with short live frames).
#
# Without a display the viewer runs on a virtual one (xvfb-run): the script
# says so, saves a screenshot after a few seconds, tells where it is and keeps
# running until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_TESTS=OFF >/dev/null
ninja -C build wave-viewer odv-sim manual

sim_out=$(mktemp)
build/odv-sim "$@" >"$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do
    [ -s "$sim_out" ] && break
    sleep 0.1
done
port=$(head -n1 "$sim_out")
if [ -z "$port" ]; then
    echo "The simulated sensor did not start." >&2
    exit 1
fi
echo "Simulated sensor on $port"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    build/wave-viewer --port "$port"
    exit 0
fi

shot="$PWD/build/wave-viewer-screen.png"
cat <<TEXT
No display: the viewer runs on a virtual screen (xvfb-run), where nobody can
see it. To work with it, run this script in a desktop session, or over
"ssh -X", or reach the virtual screen with a VNC server (for example x11vnc).
A screenshot of the virtual screen follows in a few seconds; Ctrl-C ends.
TEXT
# The viewer and the screenshot share the virtual display; the viewer's end
# ends the display, Ctrl-C ends both.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    build/wave-viewer --port "$1" &
    viewer=$!
    trap "kill $viewer 2>/dev/null; wait $viewer 2>/dev/null; exit 0" INT TERM
    sleep 6
    if import -window root "$2" 2>/dev/null; then
        echo "Screenshot of the virtual screen: $2"
    else
        echo "No screenshot could be taken (ImageMagick import failed)."
    fi
    wait $viewer
' run-viewer "$port" "$shot"
