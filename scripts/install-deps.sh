#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the viewer
# need. Does nothing when all of them are present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev
    qtbase5-dev libqt5serialport5-dev libqwt-qt5-dev qttools5-dev qttools5-dev-tools
    libkissfft-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool fonts-noto-cjk fonts-liberation2 imagemagick poppler-utils
    libbenchmark-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg (an unattended upgrade, a second install) may hold the
# lock for a while: wait for it instead of giving up at once.
lock_wait=(-o DPkg::Lock::Timeout=300)
$sudo apt-get "${lock_wait[@]}" update -qq
$sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
