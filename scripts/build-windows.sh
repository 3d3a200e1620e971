#!/usr/bin/env bash
# Builds the viewer for 64-bit Windows on Debian with the MinGW-w64 cross
# compilers, and packs it: a folder, a zip and an NSIS installer in
# build-windows/, beside the test programs for scripts/test-windows.sh.
#
#   scripts/build-windows.sh [--sources DIR] [--jobs N] [--no-tests]
#
# DIR: a folder of source tarballs (qtbase, qtsvg, qtserialport, qwt,
# kissfft, each as Debian's .orig tarball or Qt's *-everywhere-src-*
# tarball). What it does not hold comes with "apt-get source" (which needs a
# deb-src entry: the script adds one for Debian 12 when there is none).
#
# Debian has no Qt for MinGW: the first run builds Qt 5.15.8 (qtbase, qtsvg,
# qtserialport), Qwt 6.1.4 and KissFFT for MinGW into a cache folder,
#   ${XDG_CACHE_HOME:-$HOME/.cache}/ondrel-wave-viewer/windows/
# that later runs reuse (remove it to start again). A later run builds only
# the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sources_dir=""
jobs=$(($(nproc) > 2 ? $(nproc) - 1 : 2))
with_tests=ON
while [ $# -gt 0 ]; do
    case "$1" in
    --sources) sources_dir=$(realpath "$2"); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --no-tests) with_tests=OFF; shift ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "Unknown argument: $1 (see --help)" >&2; exit 2 ;;
    esac
done

qt_version=5.15.8
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ondrel-wave-viewer/windows
qt_prefix=$cache/qt-$qt_version-mingw64
deps_prefix=$cache/deps-mingw64
work=$cache/work
out=$root/build-windows
host=x86_64-w64-mingw32

started_all=$SECONDS
stage_started=$SECONDS
step() {
    printf '\n== %s\n' "$*"
    stage_started=$SECONDS
}
done_in() { echo "${1:-Done} in $((SECONDS - stage_started)) s."; }

step "1/7 Packages: the MinGW-w64 cross compilers, Wine, NSIS and the Linux build's set"
bash scripts/install-deps.sh --windows
echo "Packages ready."

# The cross compilers with POSIX threads (std::thread, std::mutex): Debian
# also has a win32-threads flavour under the same plain names, chosen by
# update-alternatives. The plain names here always mean the POSIX one.
toolbin=$cache/bin
mkdir -p "$toolbin"
for tool in gcc g++ c++ cpp; do
    ln -sfn "/usr/bin/$host-$tool-posix" "$toolbin/$host-$tool"
done
export PATH="$toolbin:$PATH"

# Finds a source tarball: in --sources first, else with apt-get source.
# $1 Debian source package, $2 file-name pattern of the tarball.
tarball() {
    local package=$1 pattern=$2 found
    if [ -n "$sources_dir" ]; then
        found=$(find "$sources_dir" -maxdepth 1 -name "$pattern" | sort | tail -n1)
        if [ -n "$found" ]; then
            echo "$found"
            return
        fi
    fi
    mkdir -p "$work/apt"
    found=$(find "$work/apt" -maxdepth 1 -name "$pattern" | sort | tail -n1)
    if [ -z "$found" ]; then
        ensure_deb_src
        (cd "$work/apt" && apt-get source --download-only -qq "$package" >&2) || {
            echo "apt-get source $package failed; give its tarball with --sources DIR." >&2
            return 1
        }
        found=$(find "$work/apt" -maxdepth 1 -name "$pattern" | sort | tail -n1)
    fi
    if [ -z "$found" ]; then
        echo "No tarball $pattern for $package; give it with --sources DIR." >&2
        return 1
    fi
    echo "$found"
}

# apt-get source needs a deb-src entry; Debian 12's default has none.
ensure_deb_src() {
    if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
        return
    fi
    local entry=/etc/apt/sources.list.d/debian-src.sources
    local text="Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    echo "Adding a deb-src entry ($entry) for apt-get source." >&2
    if [ "$(id -u)" -eq 0 ]; then
        printf '%s\n' "$text" >"$entry"
        apt-get update -qq >&2
    else
        printf '%s\n' "$text" | sudo tee "$entry" >/dev/null
        sudo apt-get update -qq >&2
    fi
}

# Unpacks tarball $1 into $work/src and prints the folder it made.
unpack() {
    local top
    top=$(tar tf "$1" | head -n1 | cut -d/ -f1)
    rm -rf "${work:?}/src/$top"
    mkdir -p "$work/src"
    tar xf "$1" -C "$work/src"
    echo "$work/src/$top"
}

make_logged() {
    local log=$1
    shift
    if ! nice "$@" >>"$log" 2>&1; then
        echo "Failed: $* (the last lines of $log follow)" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

step "2/7 Qt $qt_version for MinGW-w64 (cached in $qt_prefix)"
if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt is in the cache; not built again."
else
    echo "Not in the cache: building qtbase, qtsvg and qtserialport (about half an hour on 8 cores)."
    mkdir -p "$work/logs"
    qtbase_tar=$(tarball qtbase-opensource-src 'qtbase-*5.15.8*.tar.xz')
    qtsvg_tar=$(tarball qtsvg-opensource-src 'qtsvg-*5.15.8*.tar.xz')
    qtserialport_tar=$(tarball qtserialport-opensource-src 'qtserialport-*5.15.8*.tar.xz')
    if [ -f "$work/qtbase-build/.configured" ]; then
        # A run cut short (Ctrl-C, a full disk) goes on where it stopped.
        echo "qtbase: configured by an earlier run; its build goes on (log $work/logs/qtbase.log)"
    else
        echo "qtbase: configuring (log $work/logs/qtbase.log)"
        src=$(unpack "$qtbase_tar")
        rm -rf "$qt_prefix" "$work/qtbase-build"
        mkdir -p "$work/qtbase-build"
        : >"$work/logs/qtbase.log"
        # configure bootstraps qmake with make: in parallel too.
        (cd "$work/qtbase-build" && MAKEFLAGS=-j$jobs make_logged "$work/logs/qtbase.log" "$src/configure" \
            -prefix "$qt_prefix" -opensource -confirm-license -release \
            -xplatform win32-g++ -device-option CROSS_COMPILE=$host- \
            -no-opengl -no-dbus -no-icu -no-sql-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql \
            -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-pcre -qt-harfbuzz \
            -no-feature-tabletevent -nomake examples -nomake tests -silent)
        touch "$work/qtbase-build/.configured"
    fi
    echo "qtbase: building with $jobs jobs"
    make_logged "$work/logs/qtbase.log" make -C "$work/qtbase-build" -j"$jobs"
    make_logged "$work/logs/qtbase.log" make -C "$work/qtbase-build" install
    echo "qtbase built ($((SECONDS - stage_started)) s so far)."

    for module in qtsvg qtserialport; do
        tar_var=${module}_tar
        src=$(unpack "${!tar_var}")
        echo "$module: building (log $work/logs/$module.log)"
        : >"$work/logs/$module.log"
        # Qt's git archives lack the forwarding headers that release
        # tarballs carry: syncqt makes them.
        if [ ! -d "$src/include" ]; then
            case $module in
            qtsvg) names=(QtSvg) ;;
            qtserialport) names=(QtSerialPort) ;;
            esac
            for name in "${names[@]}"; do
                (cd "$src" && make_logged "$work/logs/$module.log" \
                    perl "$qt_prefix/bin/syncqt.pl" -module "$name" -version $qt_version "$src")
            done
        fi
        rm -rf "$work/$module-build"
        mkdir -p "$work/$module-build"
        (cd "$work/$module-build" && make_logged "$work/logs/$module.log" "$qt_prefix/bin/qmake" "$src")
        make_logged "$work/logs/$module.log" make -C "$work/$module-build" -j"$jobs"
        make_logged "$work/logs/$module.log" make -C "$work/$module-build" install
        echo "$module built ($((SECONDS - stage_started)) s so far)."
    done
    touch "$qt_prefix/.complete"
fi
done_in "Qt ready"

step "3/7 Qwt 6.1.4 and KissFFT for MinGW-w64 (cached in $deps_prefix)"
if [ -f "$deps_prefix/.complete" ]; then
    echo "Qwt and KissFFT are in the cache; not built again."
else
    mkdir -p "$work/logs"
    rm -rf "$deps_prefix"
    qwt_tar=$(tarball qwt 'qwt*6.1.4*.tar.*')
    kissfft_tar=$(tarball kissfft 'kissfft*131.1.0*.tar.*')

    echo "Qwt: building (log $work/logs/qwt.log)"
    src=$(unpack "$qwt_tar")
    # Installed into the cache; a DLL with the plot, the widgets and SVG,
    # without the OpenGL canvas (this Qt has no OpenGL) and the Designer
    # plugin.
    sed -i -e "s|^\( *QWT_INSTALL_PREFIX *=\).*|\1 $deps_prefix|" \
        -e 's|^QWT_CONFIG *+= *QwtOpenGL|#&|' -e 's|^QWT_CONFIG *+= *QwtDesigner|#&|' \
        "$src/qwtconfig.pri"
    : >"$work/logs/qwt.log"
    (cd "$src" && make_logged "$work/logs/qwt.log" "$qt_prefix/bin/qmake" qwt.pro)
    make_logged "$work/logs/qwt.log" make -C "$src" -j"$jobs"
    make_logged "$work/logs/qwt.log" make -C "$src" install
    cp "$src/COPYING" "$deps_prefix/COPYING.Qwt"

    echo "KissFFT: building (log $work/logs/kissfft.log)"
    src=$(unpack "$kissfft_tar")
    : >"$work/logs/kissfft.log"
    make_logged "$work/logs/kissfft.log" cmake -S "$src" -B "$work/kissfft-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DCMAKE_INSTALL_INCLUDEDIR=include \
        -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_BINDIR=bin -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=OFF \
        -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=OFF
    make_logged "$work/logs/kissfft.log" ninja -C "$work/kissfft-build" install
    cp "$src/COPYING" "$deps_prefix/COPYING.KissFFT"
    cp "$src/LICENSES/BSD-3-Clause" "$deps_prefix/LICENSE.KissFFT-BSD-3-Clause" 2>/dev/null || true

    # NetCDF's header for the export's declarations (the library itself is
    # not shipped: see the README).
    mkdir -p "$deps_prefix/include/netcdf"
    cp /usr/include/netcdf.h "$deps_prefix/include/netcdf/"
    touch "$deps_prefix/.complete"
fi
done_in "Qwt and KissFFT ready"

step "4/7 The user manual, from the Linux build (build-windows/linux/)"
mkdir -p "$out"
cmake -S . -B "$out/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_TESTS=OFF >"$out/linux.log" 2>&1 ||
    { tail -n 30 "$out/linux.log" >&2; exit 1; }
nice ninja -C "$out/linux" -j"$jobs" manual odv-sim >>"$out/linux.log" 2>&1 ||
    { tail -n 30 "$out/linux.log" >&2; exit 1; }
done_in "Manual and odv-sim ready"

step "5/7 The program for Windows (build-windows/program/)"
# lupdate and lrelease run on Linux: Debian's, the same Qt version.
cmake -S . -B "$out/program" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DODV_WINDOWS_PREFIXES="$qt_prefix;$deps_prefix" \
    -DQt5LinguistTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools \
    -DODV_TESTS=$with_tests -DODV_MANUAL=OFF -DODV_SIM=OFF >"$out/program.log" 2>&1 ||
    { tail -n 30 "$out/program.log" >&2; exit 1; }
nice ninja -C "$out/program" -j"$jobs" >>"$out/program.log" 2>&1 ||
    { grep -B2 -A12 -m3 'error' "$out/program.log" >&2 || tail -n 30 "$out/program.log" >&2; exit 1; }
# Run from here (the tests under Wine, where Z: is /), the programs find
# Qt's plugins and catalogues in the cache.
mkdir -p "$qt_prefix/translations"
cp /usr/share/qt5/translations/qt_zh_CN.qm /usr/share/qt5/translations/qtbase_zh_CN.qm \
    "$qt_prefix/translations/"
for dir in "$out/program" "$out/program/tests"; do
    [ -d "$dir" ] && printf '[Paths]\r\nPrefix = Z:%s\r\n' "$qt_prefix" >"$dir/qt.conf"
done
done_in "Built"

step "6/7 What ships: the folder and the zip"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/program/CMakeCache.txt")
name=ondrel-wave-viewer-$version-win64
ship=$out/$name
rm -rf "$ship" "$out/$name.zip"
mkdir -p "$ship"/{platforms,styles,imageformats,translations,licenses}
cp "$out/program/wave-viewer.exe" "$ship/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$ship/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$ship/styles/"
for plugin in qico qjpeg qgif qsvg; do
    cp "$qt_prefix/plugins/imageformats/$plugin.dll" "$ship/imageformats/"
done
# Qt finds its plugins and catalogues beside the program, not in the
# folder it was built for.
cp windows/qt.conf "$ship/"

# The DLLs the program and the plugins load, and the DLLs those load, found
# in the Qt, Qwt/KissFFT and MinGW folders; Windows' own are not shipped.
runtime_dirs=("$qt_prefix/bin" "$deps_prefix/bin" "$deps_prefix/lib"
    "$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")" "/usr/$host/lib")
queue=("$ship/wave-viewer.exe" "$ship"/platforms/*.dll "$ship"/styles/*.dll "$ship"/imageformats/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $($host-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$ship/$dll" ] && continue
        for dir in "${runtime_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$ship/"
                queue+=("$ship/$dll")
                break
            fi
        done
    done
done
$host-strip --strip-unneeded "$ship/wave-viewer.exe" "$ship"/*.dll "$ship"/*/*.dll

# Qt's own Chinese catalogues (standard buttons and dialogs); the program's
# catalogues are built into it.
cp /usr/share/qt5/translations/qt_zh_CN.qm /usr/share/qt5/translations/qtbase_zh_CN.qm \
    "$ship/translations/"
cp "$out/linux/user-manual.pdf" "$ship/"
cp LICENSE "$ship/licenses/LICENSE.ondrel-wave-viewer.txt"
cp windows/licenses-README.txt "$ship/licenses/README.txt"
cp /usr/share/common-licenses/LGPL-3 "$ship/licenses/Qt-LGPL-3.0.txt"
cp /usr/share/common-licenses/GPL-3 "$ship/licenses/Qt-GPL-3.0.txt"
cp windows/RELINKING.txt "$ship/licenses/Qt-RELINKING.txt"
cp "$deps_prefix/COPYING.Qwt" "$ship/licenses/Qwt-LICENSE.txt"
cp "$deps_prefix/COPYING.KissFFT" "$ship/licenses/KissFFT-COPYING.txt"
[ -f "$deps_prefix/LICENSE.KissFFT-BSD-3-Clause" ] &&
    cp "$deps_prefix/LICENSE.KissFFT-BSD-3-Clause" "$ship/licenses/KissFFT-BSD-3-Clause.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$ship/licenses/MinGW-GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$ship/licenses/MinGW-w64-winpthreads-copyright.txt"
# Windows' editor wants CR LF in the licence texts.
for text in "$ship"/licenses/*.txt; do sed -i 's/\r\?$/\r/' "$text"; done
(cd "$out" && zip -qr9 "$name.zip" "$name")
echo "Shipped files:"
(cd "$ship" && find . -type f | sort | sed 's|^\./|    |')
done_in "$out/$name.zip made"

step "7/7 The installer (NSIS)"
# The uninstaller removes exactly what was installed: one command a file,
# then the folders, deepest first.
{
    (cd "$ship" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    (cd "$ship" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
} >"$out/installer-files.nsh"
makensis -V2 -DVERSION="$version" -DSOURCE="$ship" -DICON="$root/resources/wave-icon.ico" -DFILES="$out/installer-files.nsh" \
    -DOUTFILE="$out/ondrel-wave-viewer-$version-setup.exe" windows/installer.nsi
done_in "$out/ondrel-wave-viewer-$version-setup.exe made"

echo
echo "Everything in $((SECONDS - started_all)) s. In $out:"
echo "    $name.zip, ondrel-wave-viewer-$version-setup.exe, program/ (with the Windows tests)."
echo "Tests under Wine: scripts/test-windows.sh"
