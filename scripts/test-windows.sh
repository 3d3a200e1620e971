#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, after scripts/build-windows.sh:
# every test program built for Windows, headless, then one end-to-end run of
# the Windows program's serial path against the simulated sensor. Ends with
# one line: "N passed, N failed, N skipped".
#
#   scripts/test-windows.sh [--only REGEX] [--seconds S]
#                           [--no-e2e] [--e2e-only] [--no-installer] [--installer-only]
#
# --seconds: how long the end-to-end run records (default 120).
#
# The installer: setup.exe /S installs, the installed program starts (a
# screenshot in English and one in Chinese in build-windows/test-run/shots/),
# uninstall.exe /S leaves nothing behind.
#
# The end-to-end run: the Linux odv-sim on a pseudo-terminal, COM5 of the
# Wine prefix a link to it, the Windows program's settings page opens COM5,
# synchronises, records S seconds of live frames and checks them against the
# simulator's --frame-log (tests/test_serialrecording.cpp).
#
# Everything runs in a fresh Wine prefix under build-windows/wine/ (copied
# from a template made once), on a virtual screen; nothing else is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

only=""
e2e=yes
units=yes
installer=yes
seconds=120
while [ $# -gt 0 ]; do
    case "$1" in
    --only) only=$2; shift 2 ;;
    --no-e2e) e2e=no; shift ;;
    --e2e-only) units=no; installer=no; shift ;;
    --no-installer) installer=no; shift ;;
    --installer-only) units=no; e2e=no; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    -h | --help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "Unknown argument: $1 (see --help)" >&2; exit 2 ;;
    esac
done

out=$root/build-windows
program=$out/program
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ondrel-wave-viewer/windows
qt_prefix=$cache/qt-5.15.8-mingw64
deps_prefix=$cache/deps-mingw64
host=x86_64-w64-mingw32
if [ ! -f "$program/build.ninja" ] || [ ! -f "$qt_prefix/.complete" ]; then
    echo "No Windows build: run scripts/build-windows.sh first." >&2
    exit 2
fi
command -v wine >/dev/null || { echo "Wine is missing: scripts/install-deps.sh --windows" >&2; exit 2; }

started_all=$SECONDS
run=$out/test-run
rm -rf "$run"
mkdir -p "$run/logs"
pids=()
stop() {
    local pid
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
    fi
}
trap stop EXIT

# Wine: quiet, no menu entries or file associations made on this desktop,
# no Mono or Gecko download prompts.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
export WINEARCH=win64

echo "== Wine prefix (build-windows/wine/)"
template=$out/wine/template
if [ ! -f "$template/.ready" ]; then
    rm -rf "$template"
    mkdir -p "$template"
    WINEPREFIX=$template wineboot -i >"$run/logs/wineboot.log" 2>&1
    WINEPREFIX=$template wineserver -w
    # A Chinese font where a Windows PC has its own (Microsoft YaHei,
    # SimSun): Noto Sans CJK, from fonts-noto-cjk.
    cp /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc "$template/drive_c/windows/Fonts/" 2>/dev/null || true
    touch "$template/.ready"
fi
export WINEPREFIX=$out/wine/run
rm -rf "$WINEPREFIX"
cp -a "$template" "$WINEPREFIX"

# A virtual screen: Wine wants a display for some of its own parts, the
# tests themselves run offscreen.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$run/display" >"$run/logs/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$run/display")"

# The DLLs the test programs load, found through Wine's PATH (Z: is /).
winpath() { printf 'Z:%s' "${1//\//\\}"; }
runtime=$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="$(winpath "$qt_prefix/bin");$(winpath "$deps_prefix/bin");$(winpath "$deps_prefix/lib");$(winpath "$runtime");$(winpath "/usr/$host/lib")"
export QT_QPA_PLATFORM=offscreen

passed=()
failed=()
skipped=()

run_test() { # name, then the environment for it
    local name=$1 exe=$program/tests/$1.exe started=$SECONDS status=0
    shift
    env "$@" timeout 900 wine "$exe" >"$run/logs/$name.log" 2>&1 || status=$?
    local took=$((SECONDS - started))
    if [ "$status" -eq 0 ] && grep -q '^Totals: .* 0 failed' "$run/logs/$name.log"; then
        passed+=("$name")
        echo "  passed  $name (${took} s)"
    else
        failed+=("$name")
        echo "  FAILED  $name (${took} s, status $status): build-windows/test-run/logs/$name.log"
        grep -E '^(FAIL!|   (Actual|Expected|Loc))' "$run/logs/$name.log" | head -n 12 | sed 's/^/          /' || true
    fi
}

if [ "$units" = yes ]; then
    echo "== The test programs built for Windows, under Wine"
    while read -r name; do
        [ -n "$name" ] || continue
        if [ -z "$only" ] || [[ "$name" =~ $only ]]; then
            skipped+=("$name")
        fi
    done <"$program/posix-tests.txt"
    for exe in "$program"/tests/test_*.exe; do
        name=$(basename "$exe" .exe)
        [ "$name" = test_serialrecording ] && continue
        if [ -n "$only" ] && ! [[ "$name" =~ $only ]]; then continue; fi
        run_test "$name"
    done
fi

if [ "$e2e" = yes ]; then
    echo "== End to end: the Windows program on COM5, the simulator behind it, $seconds s recorded"
    sim=$out/linux/odv-sim
    export XDG_RUNTIME_DIR=$run/runtime
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    "$sim" --name win-e2e --seed 5 --no-results --frame-log "$run/frames.log" >"$run/sim.out" 2>"$run/logs/sim.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$run/sim.out" ] && break; sleep 0.1; done
    pty=$(head -n1 "$run/sim.out")
    if [ -z "$pty" ]; then
        echo "The simulator did not start: $(cat "$run/logs/sim.log")" >&2
        failed+=(end-to-end)
    else
        # Before Wine's services start, so that COM5 is listed among the
        # system's ports too.
        wineserver -k 2>/dev/null || true
        ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
        echo "  odv-sim on $pty, COM5 a link to it"
        run_test test_serialrecording ODV_E2E_PORT=COM5 \
            ODV_E2E_FRAME_LOG="$(winpath "$run/frames.log")" ODV_E2E_SECONDS="$seconds"
        grep -h 'frames sent' "$run/logs/test_serialrecording.log" | sed 's/^QINFO *: *[^ ]* */  /' || true
    fi
fi

if [ "$installer" = yes ]; then
    echo "== The installer: silent install, the installed program in both languages, silent uninstall"
    setup=$(ls "$out"/ondrel-wave-viewer-*-setup.exe 2>/dev/null | head -n1)
    target="$WINEPREFIX/drive_c/Program Files/Ondrel Wave Viewer"
    menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ondrel Wave Viewer"
    step_ok=yes
    if [ -z "$setup" ]; then
        echo "  no installer in build-windows/"
        step_ok=no
    else
        wine "$setup" /S >"$run/logs/setup.log" 2>&1 || step_ok=no
        wineserver -w
        if [ -f "$target/wave-viewer.exe" ] && [ -f "$menu/Ondrel Wave Viewer.lnk" ]; then
            echo "  installed: $(find "$target" -type f | wc -l) files in C:\Program Files\Ondrel Wave Viewer, Start-menu folder made"
        else
            echo "  the installer left no program or no Start-menu entry"
            step_ok=no
        fi
    fi
    if [ "$step_ok" = yes ]; then
        # The installed program on the virtual screen, with a window
        # manager, beside the simulator when it runs; a screenshot a language.
        openbox >"$run/logs/openbox.log" 2>&1 &
        pids+=($!)
        mkdir -p "$run/shots"
        port=()
        [ -e "$WINEPREFIX/dosdevices/com5" ] && port=(--port COM5)
        for language in en zh; do
            QT_QPA_PLATFORM=windows wine "C:\\Program Files\\Ondrel Wave Viewer\\wave-viewer.exe" \
                --language "$language" "${port[@]}" >"$run/logs/installed-$language.log" 2>&1 &
            viewer=$!
            sleep "${shot_wait:-25}"
            import -window root "$run/shots/windows-installed-$language.png" 2>/dev/null || true
            if kill -0 "$viewer" 2>/dev/null; then
                echo "  the installed program runs ($language): build-windows/test-run/shots/windows-installed-$language.png"
                wine taskkill /IM wave-viewer.exe /F >/dev/null 2>&1 || kill "$viewer" 2>/dev/null || true
                wait "$viewer" 2>/dev/null || true
            else
                echo "  the installed program ended at once ($language): build-windows/test-run/logs/installed-$language.log"
                step_ok=no
            fi
            wineserver -w 2>/dev/null || true
        done
        wine "C:\\Program Files\\Ondrel Wave Viewer\\uninstall.exe" /S >"$run/logs/uninstall.log" 2>&1 || true
        # The uninstaller copies itself away to remove its own file: wait.
        for _ in $(seq 60); do
            [ -e "$target" ] || [ -e "$menu" ] || break
            sleep 1
        done
        left=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\OndrelWaveViewer' 2>/dev/null | grep -c Ondrel || true)
        if [ -e "$target" ] || [ -e "$menu" ] || [ "$left" != 0 ]; then
            echo "  the uninstaller left something: $(find "$target" "$menu" 2>/dev/null | head -n 5 | tr '\n' ' ') registry entries: $left"
            step_ok=no
        else
            echo "  uninstalled: no file, no Start-menu entry, no registry entry left"
        fi
    fi
    if [ "$step_ok" = yes ]; then passed+=(installer); else failed+=(installer); fi
fi

echo
if [ ${#skipped[@]} -gt 0 ]; then
    echo "Skipped (need a pseudo-terminal, the simulator process or POSIX calls; run on Linux): ${skipped[*]}"
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
fi
echo "Took $((SECONDS - started_all)) s."
echo "${#passed[@]} passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
[ ${#failed[@]} -eq 0 ]
