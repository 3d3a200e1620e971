#!/usr/bin/env bash
# Whole-program benchmark: what the running viewer costs, measured from /proc
# on a virtual X screen (Xvfb) against a simulated sensor (odv-sim).
#
#   bench/whole-program.sh            short run (about 3 minutes)
#   bench/whole-program.sh --long     longer runs (about 17 minutes)
#
# It measures
#   - start-up to the first frame of the window: the viewer against an empty
#     Qt window of the same size (bench/empty-window), median of several runs
#     of each, taken alternately. The time runs from the moment the program is
#     executed to the first flush of its top-level window to the X server, as
#     Qt's own painting log ("qt.widgets.painting") reports it;
#   - idle CPU with the port closed (settings page shown, nothing connected);
#   - streaming CPU with each page shown: the simulator's dynamic wave display
#     is switched on before the viewer opens its port, so the viewer finds it on
#     at the sync of opening and the live frames reach the pages; the script
#     answers the sync box and switches tabs with xdotool;
#   - RSS growth per sample after the first minute of streaming (observation
#     page shown; two samples a second), and the CPU over the same time (in
#     the first minute the time axis' autoscale moves on every few seconds,
#     and each move redraws the plots whole);
#   - the X server's CPU while the observation page streams.
# CPU is the sum of the run times of all threads of the process
# (/proc/PID/task/*/schedstat, in nanoseconds) over the wall time measured.
#
# Options:
#   --long           idle and each page 120 s, RSS 600 s after the first
#                    minute, 9 start-up runs of each program (the first
#                    observation-page figure then lies past the first minute)
#   --idle S         idle measurement, seconds (default 20)
#   --page S         streaming measurement per page, seconds (default 20)
#   --rss S          streaming after the first minute for the RSS growth (default 30)
#   --runs N         start-up runs of each program (default 5; one more warm-up run each)
#   --build DIR      Release build folder (default build-rel); built if needed
#   --no-build       use the build folder as it is
#
# It stops everything it started (viewer, simulator, empty window, Xvfb) on
# its way out, also on Ctrl-C, and removes its temporary folder. The viewer
# runs with HOME and XDG_RUNTIME_DIR in that folder, so it neither reads nor
# writes the user's configuration and sees only its own simulator.
set -euo pipefail
cd "$(dirname "$0")/.."

idle=20
page=20
rss=30
runs=5
build=build-rel
do_build=1
while [ $# -gt 0 ]; do
    case "$1" in
    --long) idle=120 page=120 rss=600 runs=9 ;;
    --idle) idle=$2; shift ;;
    --page) page=$2; shift ;;
    --rss) rss=$2; shift ;;
    --runs) runs=$2; shift ;;
    --build) build=$2; shift ;;
    --no-build) do_build=0 ;;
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

for tool in Xvfb xdotool import python3 awk; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

if [ "$do_build" = 1 ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_TESTS=OFF >/dev/null
    fi
    # Other builds share the machine: three jobs at most.
    ninja -C "$build" -j3 wave-viewer odv-sim odv-empty-window >/dev/null
fi
build=$(cd "$build" && pwd)
viewer_bin=$build/wave-viewer
sim_bin=$build/odv-sim
empty_bin=$build/bench/odv-empty-window
for file in "$viewer_bin" "$sim_bin" "$empty_bin"; do
    [ -x "$file" ] || { echo "$file is missing" >&2; exit 1; }
done
if ! grep -q "CMAKE_BUILD_TYPE:STRING=Release" "$build/CMakeCache.txt"; then
    echo "warning: $build is not a Release build" >&2
fi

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

# Forgets a process the script has ended itself.
forget() {
    local pid=$1 kept=() p
    for p in "${pids[@]}"; do
        [ "$p" = "$pid" ] || kept+=("$p")
    done
    pids=("${kept[@]}")
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    forget "$1"
}

# ---------------------------------------------------------------- X server
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# ---------------------------------------------------------------- helpers
# CPU time of all threads of a process, nanoseconds.
cpu_ns() {
    local total=0 task run rest
    for task in /proc/"$1"/task/*/schedstat; do
        read -r run rest <"$task" 2>/dev/null || continue
        total=$((total + run))
    done
    echo "$total"
}
now_ns() { date +%s%N; }
# Percent of one core that process $1 used during the next $2 seconds.
cpu_percent() {
    local pid=$1 seconds=$2 c0 c1 t0 t1
    c0=$(cpu_ns "$pid")
    t0=$(now_ns)
    sleep "$seconds"
    c1=$(cpu_ns "$pid")
    t1=$(now_ns)
    awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" 'BEGIN { printf "%.2f", 100 * c / t }'
}
# Same, for two processes at once: prints "percent1 percent2".
cpu_percent2() {
    local a=$1 b=$2 seconds=$3 a0 a1 b0 b1 t0 t1
    a0=$(cpu_ns "$a")
    b0=$(cpu_ns "$b")
    t0=$(now_ns)
    sleep "$seconds"
    a1=$(cpu_ns "$a")
    b1=$(cpu_ns "$b")
    t1=$(now_ns)
    awk -v a="$((a1 - a0))" -v b="$((b1 - b0))" -v t="$((t1 - t0))" \
        'BEGIN { printf "%.2f %.2f\n", 100 * a / t, 100 * b / t }'
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
# The pixel of the screen at x y as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*srgb(\([0-9]*,[0-9]*,[0-9]*\)).*/\1/p'
}
# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs a program and writes to $work/frame the milliseconds from its execution
# to the first flush of its top-level window, a blank, and that window's size
# as WxH.
launcher='import os, sys, time
with open(sys.argv[1], "w") as f:
    f.write("%.6f\n" % time.monotonic())
os.execv(sys.argv[2], sys.argv[2:])'
first_frame() {
    local log=$work/startup.log start pid line
    rm -f "$work/t0" "$log"
    QT_LOGGING_RULES="qt.widgets.painting=true" QT_MESSAGE_PATTERN="%{time boot} %{category} %{message}" \
        python3 -c "$launcher" "$work/t0" "$@" >"$log" 2>&1 &
    pid=$!
    pids+=("$pid")
    line=""
    for _ in $(seq 400); do
        line=$(grep -m1 "qt.widgets.painting Flushing top level" "$log" 2>/dev/null || true)
        [ -n "$line" ] && break
        sleep 0.05
    done
    stop "$pid"
    if [ -z "$line" ] || [ ! -s "$work/t0" ]; then
        echo "no first frame from $1" >&2
        return 1
    fi
    start=$(cat "$work/t0")
    echo "$line" | awk -v s="$start" >"$work/frame" '{
        size = ""
        if (match($0, /QRegion\(0,0 [0-9]+x[0-9]+\)/))
            size = substr($0, RSTART + 12, RLENGTH - 13)
        printf "%.1f %s\n", ($1 - s) * 1000, size
    }'
}

echo "Whole-program benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $build ($(nproc) cores)"
echo "Load average at the start: $(load)"

# ---------------------------------------------------------------- start-up
first_frame "$viewer_bin" # warm-up: writes the configuration
size=$(cut -d' ' -f2 "$work/frame")
width=${size%x*}
height=${size#*x}
[ -n "$width" ] && [ -n "$height" ] || { echo "the viewer's window size is unknown" >&2; exit 1; }
first_frame "$empty_bin" "$width" "$height"
: >"$work/viewer.ms"
: >"$work/empty.ms"
viewer_run() { first_frame "$viewer_bin" && cut -d' ' -f1 "$work/frame" >>"$work/viewer.ms"; }
empty_run() { first_frame "$empty_bin" "$width" "$height" && cut -d' ' -f1 "$work/frame" >>"$work/empty.ms"; }
for i in $(seq "$runs"); do
    if [ $((i % 2)) = 1 ]; then
        viewer_run
        empty_run
    else
        empty_run
        viewer_run
    fi
done
viewer_ms=$(median <"$work/viewer.ms")
empty_ms=$(median <"$work/empty.ms")
startup_ratio=$(awk -v a="$viewer_ms" -v b="$empty_ms" 'BEGIN { printf "%.2f", a / b }')
echo "Start-up to the first frame ($width x $height), median of $runs runs each:"
echo "  viewer        $viewer_ms ms   (runs: $(paste -sd' ' "$work/viewer.ms"))"
echo "  empty window  $empty_ms ms   (runs: $(paste -sd' ' "$work/empty.ms"))"
echo "  ratio         $startup_ratio"

# ---------------------------------------------------------------- idle
"$viewer_bin" >"$work/idle.log" 2>&1 &
viewer=$!
pids+=("$viewer")
timeout 30 xdotool search --sync --onlyvisible --pid "$viewer" --name "Ondrel" >/dev/null
sleep 5
idle_cpu=$(cpu_percent "$viewer" "$idle")
idle_rss=$(rss_kb "$viewer")
stop "$viewer"
echo "Idle, port closed, settings page, ${idle} s: $idle_cpu % of a core (RSS $((idle_rss / 1024)) MB)"

# ---------------------------------------------------------------- streaming
"$sim_bin" --seed 1 --name bench >"$work/sim.out" 2>"$work/sim.err" &
sim=$!
pids+=("$sim")
for _ in $(seq 50); do
    [ -s "$work/sim.out" ] && break
    sleep 0.1
done
port=$(head -n1 "$work/sim.out")
[ -n "$port" ] || { echo "the simulator did not start" >&2; exit 1; }
# The sensor's dynamic wave display on before the viewer comes: its answer
# and the first frames are read away here.
printf '$SDRTD,1*hh\r\n' >"$port"
timeout 1 cat "$port" >/dev/null || true

"$viewer_bin" --port "$XDG_RUNTIME_DIR/odv-sim/bench" >"$work/viewer.log" 2>&1 &
viewer=$!
pids+=("$viewer")
stream_start=$(date +%s)
timeout 30 xdotool search --sync --onlyvisible --pid "$viewer" --name "Ondrel" >/dev/null
# The sync of opening ends in a box; it is answered like an operator would,
# as often as needed until it is gone.
answered=0
for _ in $(seq 100); do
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
sleep 5
settings_cpu=$(cpu_percent "$viewer" "$page")
echo "Streaming, settings page shown, ${page} s: $settings_cpu % of a core"

# The second tab ("动态波形") of the window at the screen's top-left corner;
# the observation page's dark blue heading shows it is up.
heading_before=$(pixel 1000 78)
xdotool mousemove 157 44 click 1
sleep 3
heading=$(pixel 1000 78)
[ -n "${BENCH_SHOT:-}" ] && import -window root "$BENCH_SHOT"
if [ "$heading" != "0,46,89" ] || [ "$heading_before" = "$heading" ]; then
    echo "warning: the observation page does not seem to be shown (pixel $heading)" >&2
fi
read -r view_cpu xvfb_cpu < <(cpu_percent2 "$viewer" "$xvfb" "$page")
# With the default durations this lies in the first minute of streaming.
echo "Streaming, observation page shown, ${page} s in the first minute: $view_cpu % of a core" \
    "(X server: $xvfb_cpu %)"

# RSS after the first minute of streaming, and at its end.
wait_until=$((stream_start + 60))
while [ "$(date +%s)" -lt "$wait_until" ]; do sleep 1; done
rss0=$(rss_kb "$viewer")
t0=$(now_ns)
read -r later_cpu later_xvfb < <(cpu_percent2 "$viewer" "$xvfb" "$rss")
rss1=$(rss_kb "$viewer")
t1=$(now_ns)
per_sample=$(awk -v r="$(((rss1 - rss0) * 1024))" -v t="$((t1 - t0))" \
    'BEGIN { printf "%.0f", r / (t / 1e9 * 2) }')
echo "Streaming, observation page shown, the ${rss} s after the first minute: $later_cpu % of a core" \
    "(X server: $later_xvfb %)"
echo "RSS, observation page streaming: $((rss0 / 1024)) MB after 60 s, $((rss1 / 1024)) MB ${rss} s later:" \
    "$per_sample B per sample"
if ! grep -q . "$work/sim.out" || ! kill -0 "$sim" 2>/dev/null; then
    echo "warning: the simulator ended early" >&2
fi
stop "$viewer"
stop "$sim"

echo "Load average at the end: $(load)"
echo
echo "Measure                         now        goal"
printf '%-31s %-10s %s\n' "Streaming, observation page" "$view_cpu %" "<= 1.0 %"
printf '%-31s %-10s %s\n' "  after the first minute" "$later_cpu %" "<= 1.0 %"
printf '%-31s %-10s %s\n' "Streaming, settings page" "$settings_cpu %" ""
printf '%-31s %-10s %s\n' "Start-up vs empty window" "$startup_ratio x" "<= 1.3 x"
printf '%-31s %-10s %s\n' "Idle, port closed" "$idle_cpu %" "<= 0.3 %"
printf '%-31s %-10s %s\n' "RSS growth after 1 min" "$per_sample B" "<= 100 B per sample"
