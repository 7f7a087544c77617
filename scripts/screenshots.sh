#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png: every page of the main window after the
# demo's real run (three batches against the demo sandbox company, one of
# them with rejected rows), the pick-list dialog, the Undo a batch and
# Reconcile dialogs and the rows of Check set-up..., drawn at the window's
# default size on a real X server
# (Xvfb, when xvfb-run is installed; the offscreen platform otherwise), and
# the demo's run report and a reconciliation report as headless Chromium
# shows them.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/test ] || cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVOLAQB_TESTS=ON >/dev/null
cmake --build build/test --target app_run_tests e2e_program_tests e2e_reconcile_tests
. scripts/sanitizer-env.sh
window=(env QT_QPA_PLATFORM=offscreen)
if command -v xvfb-run >/dev/null; then
  window=(xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb)
fi
"${window[@]}" TARVOLAQB_SCREENSHOTS="$PWD/docs/screenshots" \
  build/test/tests/app/app_run_tests --gtest_filter='Screenshots.*:SetupCheckWindow.*'
TARVOLAQB_SCREENSHOTS="$PWD/docs/screenshots" \
  build/test/tests/e2e/e2e_program_tests --gtest_filter='ReportBrowser.*'
TARVOLAQB_SCREENSHOTS="$PWD/docs/screenshots" \
  build/test/tests/e2e/e2e_reconcile_tests --gtest_filter='Reconcile.NamesWhatWasDeletedOrEdited*'
ls docs/screenshots
