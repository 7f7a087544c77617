#!/usr/bin/env bash
# Runs the speed bench of two builds side by side on one machine:
#   bench/run_speed/side-by-side.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [BENCH ARGS...]
# Each round runs the old build's bench_run_speed, then the new one's (the
# order alternates each round, so a machine slowing down or warming up weighs
# on both alike). Prints each stage's figure of every run, the medians and
# the ratio new/old; a regression shows the day it is made.
# BENCH ARGS default to "--accounts 0" (the workload every build since the
# speed bench knows). TMPDIR decides where the program folder lies: on disk
# unless told (TMPDIR=/dev/shm measures without the disk's flushes).
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [BENCH ARGS...]" >&2
  exit 2
fi
old=$1/bench/run_speed/bench_run_speed
new=$2/bench/run_speed/bench_run_speed
rounds=${3:-5}
shift $(($# < 3 ? $# : 3))
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--accounts 0)
for bench in "$old" "$new"; do
  [ -x "$bench" ] || { echo "no bench at $bench (a release build: scripts/build.sh release)" >&2; exit 2; }
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((round = 1; round <= rounds; ++round)); do
  if ((round % 2)); then order=(old new); else order=(new old); fi
  for side in "${order[@]}"; do
    bench=$old
    [ "$side" = new ] && bench=$new
    "$bench" "${args[@]}" >"$out/$side.$round"
    echo "round $round: $side $(grep -o 'per posting: [0-9.]* ms' "$out/$side.$round")" >&2
  done
done

# One line per stage and run: "side<TAB>stage<TAB>ms". The stages are the
# bench's own lines ("  stage   12.3 ms  (n calls)"), plus the total and the
# link's own time per posting.
figures() {
  local side=$1 file
  for ((round = 1; round <= rounds; ++round)); do
    file=$out/$side.$round
    sed -n -E 's/^  (.*[^ ]) +([0-9.]+) ms.*/\1\t\2/p' "$file"
    sed -n -E 's/^total: ([0-9.]+) ms/total\t\1/p' "$file"
    sed -n -E "s/^link's own time per posting: ([0-9.]+) ms/link's own time per posting\t\1/p" "$file"
  done | sed "s/^/$side\t/"
}
{ figures old; figures new; } | awk -F'\t' -v rounds="$rounds" '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    if (n == 0) return ""
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    if (!($2 in seen)) { seen[$2] = 1; order[++stages] = $2 }
    runs[$1, $2] = runs[$1, $2] " " $3
  }
  END {
    printf "%-28s | %-40s | %-40s | %9s %9s %6s\n", "stage (ms; per posting: ms)", "old runs", "new runs", "old med", "new med", "ratio"
    for (i = 1; i <= stages; ++i) {
      s = order[i]
      mo = median(runs["old", s]); mn = median(runs["new", s])
      ratio = (mo != "" && mn != "" && mo + 0 > 0) ? sprintf("%.2f", mn / mo) : "-"
      printf "%-28s | %-40s | %-40s | %9s %9s %6s\n", s, substr(runs["old", s], 2), substr(runs["new", s], 2), mo, mn, ratio
    }
  }'
