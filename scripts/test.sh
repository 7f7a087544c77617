#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh test

. scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen

# The Windows request processor is only built on Windows; compile it here with
# the MinGW cross compiler so it cannot rot.
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -Isrc -c src/gateway/com/DispatchClient.cpp \
  -o build/test/DispatchClient.mingw.o
echo "MinGW compile of the Windows request processor: ok"

ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" --timeout 600

if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh smoke; fi
