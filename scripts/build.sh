#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh test|release
#   test     build/test: warnings as errors, AddressSanitizer + UBSan, tests
#   release  build/release: optimised program and tools, benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  test) flags=(-DCMAKE_BUILD_TYPE=Debug -DTARVOLAQB_WERROR=ON -DTARVOLAQB_SANITIZE=ON -DTARVOLAQB_TESTS=ON) ;;
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DTARVOLAQB_TESTS=OFF -DTARVOLAQB_BENCH=ON) ;;
  *) echo "usage: $0 test|release" >&2; exit 2 ;;
esac
# ccache, where installed, lets a second checkout of the same sources reuse
# the objects of the first (paths are hashed relative to the checkout).
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$kind" --parallel "$(nproc)"
