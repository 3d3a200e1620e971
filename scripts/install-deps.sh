#!/usr/bin/env bash
# Installs the Debian packages that building, testing, packaging and running
# the viewer need, then checks that every program the scripts, the tests, the
# build and the packaging call is there. Does nothing when all is present.
#
# With --windows it also installs what the Windows build and its tests need
# (scripts/build-windows.sh, scripts/test-windows.sh).
#
# Exit status: 0 all present; 1 a program is still missing after the
# install (or apt failed); 3 packages are missing and this user can install
# nothing (not root, no usable sudo): the message says what to run as root.
set -euo pipefail

packages=(
    # What apt needs to install quietly (debconf's reading of questions).
    apt-utils
    # Build: compiler, CMake and Ninja, Qt 5 with Serial Port and Linguist,
    # Qwt, KissFFT, Google Benchmark.
    cmake ninja-build g++ pkg-config
    qtbase5-dev libqt5serialport5-dev libqwt-qt5-dev qttools5-dev qttools5-dev-tools
    libkissfft-dev libbenchmark-dev libnetcdf-dev netcdf-bin python3-netcdf4
    # The NetCDF exports read back by xarray as an oceanographer would
    # (test_cfcompliance: times and directions decoded).
    python3-xarray
    # Fuzz targets: clang with libFuzzer and the sanitizer runtimes.
    clang libclang-rt-14-dev
    # Qt's own catalogues (standard buttons and dialogs in Chinese).
    qttranslations5-l10n
    # Fonts of the program and of the manual: Chinese, Latin, and DejaVu for
    # the symbols neither has (the manual's "▸").
    fonts-noto-cjk fonts-liberation2 fonts-dejavu-core
    # Manual checks (pdftotext, pdfinfo, pdfimages), the export check
    # (python3), the virtual screen with a window manager and screenshots.
    poppler-utils python3 xvfb xauth openbox imagemagick xdotool
    # Package: cpack's DEB generator needs file and dpkg-shlibdeps; man
    # pages by help2man; lintian checks the package.
    file dpkg-dev help2man lintian man-db
    # Kill tests of the recording (a kill at each system call).
    strace
    # Memory measurements by hand: heap profiles, the memory curve's picture
    # (bench/memory-curve.sh).
    heaptrack gnuplot-nox
)

# Programs called by the scripts, tests, build and packaging, and the
# package that brings each.
programs=(
    cmake:cmake ninja:ninja-build g++:g++ pkg-config:pkg-config
    clang++:clang
    file:file dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev help2man:help2man lintian:lintian
    man:man-db pdftotext:poppler-utils pdfinfo:poppler-utils pdfimages:poppler-utils
    python3:python3 xvfb-run:xvfb Xvfb:xvfb xauth:xauth openbox:openbox import:imagemagick xdotool:xdotool
    strace:strace ncdump:netcdf-bin
    heaptrack:heaptrack gnuplot:gnuplot-nox
)

# The Windows build: the MinGW-w64 cross compilers with POSIX threads,
# Perl and xz for Qt's sources, Wine to run the Windows tests and the
# program, NSIS for the installer, zip for the zip, dpkg-dev for apt-get
# source.
windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev perl xz-utils bzip2 make
    wine64 wine nsis zip unzip
)
windows_programs=(
    x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64
    perl:perl xz:xz-utils bzip2:bzip2 make:make
    wine:wine makensis:nsis zip:zip unzip:unzip
)
case "${1:-}" in
--windows)
    packages+=("${windows_packages[@]}")
    programs+=("${windows_programs[@]}")
    ;;
"") ;;
*)
    echo "Unknown argument: $1 (only --windows)" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    root_command="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        # yes; password: sudo would do it but asks for a password, and there
        # is no terminal to type it in; no: not allowed (or no sudo at all).
        usable=no
        if command -v sudo >/dev/null 2>&1; then
            if said=$(LC_ALL=C sudo -n true 2>&1); then
                usable=yes
            elif [ -t 0 ]; then
                echo "Installing packages needs root: sudo asks for your password."
                if sudo -v; then usable=yes; fi
            elif [[ "$said" == *"password is required"* ]]; then
                usable=password
            fi
        fi
        if [ "$usable" = password ]; then
            cat >&2 <<TEXT

These Debian packages are missing: ${missing[*]}. Installing them needs root: sudo would do it but asks for your password, and this script's standard input is not a terminal to type it in. Run this script again in a terminal (sudo then asks), or run, as root:

    $root_command

then run this script again.
TEXT
            exit 3
        fi
        if [ "$usable" = no ]; then
            cat >&2 <<TEXT

These Debian packages are missing: ${missing[*]}. Installing them needs root, and this user ($(id -un)) is neither root nor allowed to use sudo. Ask an administrator to run, as root:

    $root_command

then run this script again.
TEXT
            exit 3
        fi
        # sudo drops the environment: the front end is given on its command.
        sudo=(sudo env DEBIAN_FRONTEND=noninteractive)
    fi
    export DEBIAN_FRONTEND=noninteractive
    echo "Installing ${#missing[@]} Debian packages (a few minutes on a fresh machine): ${missing[*]}"
    started=$SECONDS
    # Another apt or dpkg (an unattended upgrade, a second install) may hold
    # the lock for a while: wait for it instead of giving up at once.
    lock_wait=(-o DPkg::Lock::Timeout=300)
    "${sudo[@]}" apt-get "${lock_wait[@]}" update -qq
    # debconf reads the packages' questions before they are unpacked with
    # apt-utils; without it (a minimal system) every install says "delaying
    # package configuration". apt-utils goes first, that one warning of
    # debconf's left out (apt-utils asks nothing), and the rest follows with
    # debconf as usual.
    if [[ " ${missing[*]} " == *" apt-utils "* ]]; then
        "${sudo[@]}" env DEBCONF_NOWARNINGS=yes apt-get "${lock_wait[@]}" install -y -qq \
            --no-install-recommends apt-utils >/dev/null
    fi
    "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
    echo "Packages installed in $((SECONDS - started)) s."
fi

absent=()
for entry in "${programs[@]}"; do
    command -v "${entry%%:*}" >/dev/null 2>&1 || absent+=("${entry%%:*} (${entry#*:})")
done
if [ ${#absent[@]} -gt 0 ]; then
    echo "Still missing after the install: ${absent[*]}" >&2
    exit 1
fi
