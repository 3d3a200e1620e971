#!/usr/bin/env bash
# Memory curve of the streaming viewer: the viewer's RssAnon (its heap and
# other anonymous memory, without the mapped program and libraries), read
# from /proc every few seconds while it streams a simulated sensor (odv-sim,
# two frames a second) with the observation page shown, on a virtual X
# screen (Xvfb).
#
#   bench/memory-curve.sh --seconds 7200 --out rss.txt
#   bench/memory-curve.sh --seconds 600 --heaptrack heap    # a heap profile
#
# The output file gets one line per reading: seconds since the viewer
# started, RssAnon in kB. At the end the script prints the growth per sample
# from the end of the first minute to the last reading (two samples a second),
# and, with --plot PNG, draws the curve with gnuplot.
#
# Options:
#   --seconds S      streaming time (default 600)
#   --interval S     seconds between readings (default 30)
#   --out FILE       where the readings go (default rss.txt)
#   --build DIR      Release build folder with wave-viewer and odv-sim (default build-rel)
#   --viewer BIN     the viewer to run (default DIR/wave-viewer)
#   --heaptrack OUT  run the viewer under heaptrack, its data in OUT.*.zst
#   --env NAME=VALUE an environment variable for the viewer (may repeat),
#                    e.g. MALLOC_ARENA_MAX=1
#   --plot PNG       draw the curve of --out (or of each --curve) into PNG
#                    with gnuplot, print the growth of each, and end
#   --curve FILE=TITLE  a curve for --plot (may repeat)
#   --title TEXT     the picture's title
#
# It stops everything it started on its way out, also on Ctrl-C, and removes
# its temporary folder. The viewer runs with HOME and XDG_RUNTIME_DIR there.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
interval=30
out=rss.txt
build=build-rel
viewer_bin=""
heaptrack_out=""
plot=""
title="Viewer RssAnon while streaming"
envs=()
curves=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift ;;
    --interval) interval=$2; shift ;;
    --out) out=$2; shift ;;
    --build) build=$2; shift ;;
    --viewer) viewer_bin=$2; shift ;;
    --heaptrack) heaptrack_out=$2; shift ;;
    --env) envs+=("$2"); shift ;;
    --plot) plot=$2; shift ;;
    --curve) curves+=("$2"); shift ;;
    --title) title=$2; shift ;;
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "Unknown option: $1 (see --help)" >&2
        exit 2
        ;;
    esac
    shift
done

# Growth per sample between the first reading at or after 60 s and the last.
growth() {
    awk '$1 >= 60 && !s { s = $1; r = $2 } { e = $1; q = $2 }
         END { if (e > s) printf "%.1f B per sample over %d s (%d kB -> %d kB)\n",
                   (q - r) * 1024 / ((e - s) * 2), e - s, r, q }' "$1"
}

if [ -n "$plot" ]; then
    command -v gnuplot >/dev/null || { echo "gnuplot is missing" >&2; exit 1; }
    [ ${#curves[@]} -gt 0 ] || curves=("$out=RssAnon")
    plots=""
    for curve in "${curves[@]}"; do
        file=${curve%%=*}
        plots+="${plots:+, }\"$file\" using (\$1/60):(\$2/1024) with linespoints pointsize 0.4 title \"${curve#*=}\""
        echo "${curve#*=}: $(growth "$file")"
    done
    gnuplot <<EOF
set terminal pngcairo size 900,500
set output "$plot"
set title "$title"
set xlabel "streaming time, minutes (two samples a second)"
set ylabel "RssAnon, MB"
set grid
set termoption noenhanced
set key right bottom
plot $plots
EOF
    exit 0
fi

viewer_bin=${viewer_bin:-$build/wave-viewer}
sim_bin=$build/odv-sim
for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
for file in "$viewer_bin" "$sim_bin"; do
    [ -x "$file" ] || { echo "$file is missing" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids+=("$!")
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

"$sim_bin" --seed 1 --name mem >"$work/sim.out" 2>"$work/sim.err" &
sim=$!
pids+=("$sim")
for _ in $(seq 50); do
    [ -s "$work/sim.out" ] && break
    sleep 0.1
done
port=$(head -n1 "$work/sim.out")
[ -n "$port" ] || { echo "the simulator did not start" >&2; exit 1; }
# The sensor's dynamic wave display on before the viewer comes.
printf '$SDRTD,1*hh\r\n' >"$port"
timeout 1 cat "$port" >/dev/null || true

launch=()
[ -n "$heaptrack_out" ] && launch=(heaptrack -o "$heaptrack_out")
env ${envs[@]+"${envs[@]}"} ${launch[@]+"${launch[@]}"} "$viewer_bin" \
    --port "$XDG_RUNTIME_DIR/odv-sim/mem" >"$work/viewer.log" 2>&1 &
pids+=("$!")
start=$(date +%s)
# Under heaptrack the viewer is a child of its launcher.
viewer=""
for _ in $(seq 100); do
    viewer=$(pgrep -n -f -- "$viewer_bin --port $XDG_RUNTIME_DIR/odv-sim/mem" || true)
    [ -n "$viewer" ] && [ "$(readlink "/proc/$viewer/exe" 2>/dev/null)" = "$(readlink -f "$viewer_bin")" ] && break
    viewer=""
    sleep 0.2
done
[ -n "$viewer" ] || { echo "the viewer did not start" >&2; exit 1; }
pids=("$viewer" "${pids[@]}")
timeout 60 xdotool search --sync --onlyvisible --pid "$viewer" --name "Ondrel" >/dev/null
# The sync of opening ends in a box, answered like an operator would.
answered=0
for _ in $(seq 150); do
    box=""
    for window in $(xdotool search --onlyvisible --pid "$viewer" 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Message" ] && box=$window
    done
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
        answered=1
    elif [ "$answered" = 1 ]; then
        break
    fi
    sleep 0.2
done
[ "$answered" = 1 ] || echo "warning: no box after the sync of opening" >&2
# The observation page (the second tab).
xdotool mousemove 157 44 click 1

: >"$out"
next=$start
end=$((start + seconds))
while [ "$(date +%s)" -lt "$end" ]; do
    kill -0 "$viewer" 2>/dev/null || { echo "the viewer ended" >&2; break; }
    kill -0 "$sim" 2>/dev/null || { echo "the simulator ended" >&2; break; }
    now=$(date +%s)
    if [ "$now" -ge "$next" ]; then
        echo "$((now - start)) $(awk '/^RssAnon:/ { print $2 }' "/proc/$viewer/status")" >>"$out"
        next=$((next + interval))
    fi
    sleep 1
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
growth "$out"
