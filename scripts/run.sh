#!/usr/bin/env bash
# Installs what is needed, builds the viewer (Release) and starts it beside a
# simulated sensor, which appears in the viewer's port list. The simulator
# stops when the viewer closes. Arguments after the script go to odv-sim
# (for example --factory-id 30133000 for a sensor with short live frames).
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
echo "Simulated sensor on $(head -n1 "$sim_out")"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    build/wave-viewer
else
    echo "No display: running the viewer under xvfb-run."
    xvfb-run -a -s "-screen 0 1280x900x24" build/wave-viewer
fi
