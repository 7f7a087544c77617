#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) in
# build/fuzz and runs each from its seed corpus:
#   smoke   about 10 s per target (CI, via scripts/test.sh)
#   long    FUZZ_SECONDS per target (600 unless told)
# Each target's working corpus is build/fuzz/corpus/<target>; the seeds in
# fuzz/corpus stay as they are. Without clang it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-smoke}
case "$mode" in
  smoke) seconds=10 ;;
  long) seconds=${FUZZ_SECONDS:-600} ;;
  *) echo "usage: $0 smoke|long" >&2; exit 2 ;;
esac
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipped"
  exit 0
fi

targets=(fuzz_memtable fuzz_cached_table)
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option \
  -DTARVOLAQB_SANITIZE=ON -DTARVOLAQB_FUZZ=ON -DTARVOLAQB_TESTS=OFF >/dev/null
if ! cmake --build build/fuzz --target "${targets[@]}" -j2 >build/fuzz/build.log 2>&1; then
  tail -40 build/fuzz/build.log >&2
  exit 1
fi

. scripts/sanitizer-env.sh
status=0
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target#fuzz_}
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  # -rss_limit_mb: an input that makes a reader allocate without bound fails the run.
  if build/fuzz/fuzz/$target -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=256 \
      -artifact_prefix=build/fuzz/"$target"- -print_final_stats=1 "$corpus" "$seeds" \
      >build/fuzz/"$target".log 2>&1; then
    echo "fuzz: $target ok ($(grep -E 'stat::number_of_executed_units' build/fuzz/"$target".log | awk '{print $2}') runs in ${seconds}s)"
  else
    echo "fuzz: $target FAILED, see build/fuzz/$target.log" >&2
    tail -40 build/fuzz/"$target".log >&2
    status=1
  fi
done
exit $status
