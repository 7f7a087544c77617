#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png: every page of the main window and the
# pick-list dialog, drawn by the offscreen platform (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/test ] || cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVOLAQB_TESTS=ON >/dev/null
cmake --build build/test --target app_tests
. scripts/sanitizer-env.sh
QT_QPA_PLATFORM=offscreen TARVOLAQB_SCREENSHOTS="$PWD/docs/screenshots" \
  build/test/tests/app/app_tests --gtest_filter='Screenshots.*'
ls docs/screenshots
