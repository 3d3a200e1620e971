#!/usr/bin/env bash
# Makes the README's pictures of the two pages again (docs/screenshot-*.png)
# from the program's own windows, built offscreen by the manual tool.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_TESTS=OFF >/dev/null
ninja -C build odv-manual
QT_QPA_PLATFORM=offscreen build/docs/manual-tool/odv-manual --screenshots docs
ls -l docs/screenshot-*.png
