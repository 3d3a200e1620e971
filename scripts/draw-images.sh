#!/bin/sh
# Draws every image of the program into resources/: builds the drawing tool
# (scripts/draw-images/) in build-images/ and runs it without a display.
set -eu

cd "$(dirname "$0")/.."

cmake -S . -B build-images -G Ninja -DODV_IMAGE_TOOL=ON -DODV_TESTS=OFF
ninja -C build-images draw-images
QT_QPA_PLATFORM=offscreen ./build-images/draw-images resources
