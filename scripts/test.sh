#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Unformatted sources fail before anything is built (scripts/format.sh fixes them).
scripts/format.sh check
scripts/build.sh test

. scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen

# The Windows-only parts (the request processor's COM client and broker, the
# link's in-process COM branch and the factory's Windows branch, the test
# request processor, the version resource and its reader, the console input
# of the SECRETS command) are built only on
# Windows; compile them here with the MinGW cross tools so they cannot rot.
scripts/build-com-windows.sh build/test/wine
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -Isrc -c src/updates/VersionResource.cpp \
  -o build/test/VersionResource.mingw.o
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -Isrc -c src/app/ConsoleInput.cpp \
  -o build/test/ConsoleInput.mingw.o
sed -e 's/@TARVOLAQB_RC_VERSION@/2021,1,0,10/' -e 's/@TARVOLAQB_RECORD_VERSION@/2021.1.0.10/' \
  -e 's/@TARVOLAQB_RC_TARGET@/tarvolaqb/' src/updates/VersionResource.rc.in >build/test/VersionResource.rc
x86_64-w64-mingw32-windres build/test/VersionResource.rc -o build/test/VersionResource.mingw.o
echo "MinGW compile of the Windows-only parts: ok"

ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" --timeout 600

if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh smoke; fi
