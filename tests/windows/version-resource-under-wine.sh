#!/usr/bin/env bash
# Cross-compiles a small Windows program with the version resource and its
# reader, and runs it under Wine: with the resource it must read the version
# back, without it nothing. Skipped (exit 77) where MinGW or Wine is missing.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
# Wine's server may still be writing the prefix when the script ends: stop it
# before the folder goes, and never let the clean-up decide the result.
cleanup() {
  WINEPREFIX="$work/prefix" "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

# The programs are 64-bit: Wine's 64-bit loader runs them even where the
# "wine" wrapper cannot (it starts the 32-bit loader, which needs a kernel that
# runs 32-bit programs).
wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
[ -z "$wine" ] && wine=$(command -v wine || true)
if [ -z "$wine" ] || ! command -v x86_64-w64-mingw32-g++ >/dev/null || ! command -v x86_64-w64-mingw32-windres >/dev/null; then
  echo "MinGW or Wine not found: skipped"
  exit 77
fi

cat >"$work/main.cpp" <<'CPP'
#include <windows.h>
#include <cstdio>
#include "updates/VersionResource.h"
int main() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const auto version = tarvolaqb::ReadVersionResource(path);
    if (!version) { std::puts("none"); return 0; }
    std::printf("%d.%d.%d.%d\n", (*version)[0], (*version)[1], (*version)[2], (*version)[3]);
}
CPP
sed -e 's/@TARVOLAQB_RC_VERSION@/2021,1,0,10/' -e 's/@TARVOLAQB_RECORD_VERSION@/2021.1.0.10/' \
  -e 's/@TARVOLAQB_RC_TARGET@/tarvolaqb/' "$source_dir/src/updates/VersionResource.rc.in" >"$work/version.rc"
x86_64-w64-mingw32-windres "$work/version.rc" -o "$work/version.o"
build() {
  x86_64-w64-mingw32-g++ -std=c++20 -static -I"$source_dir/src" "$work/main.cpp" \
    "$source_dir/src/updates/VersionResource.cpp" "$@" -lversion
}
build "$work/version.o" -o "$work/with.exe"
build -o "$work/without.exe"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all
with=$("$wine" "$work/with.exe" 2>/dev/null | tr -d '\r')
without=$("$wine" "$work/without.exe" 2>/dev/null | tr -d '\r')
echo "with the resource: $with; without: $without"
[ "$with" = "2021.1.0.10" ] && [ "$without" = "none" ]
