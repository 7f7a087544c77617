#!/usr/bin/env bash
# The main job on a fresh machine: install, build, lay out a demo program
# folder under build/demo, run one unattended run there and show what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo"
cp build/release/src/app/tarvolaqb "$demo/"

echo "== tarvolaqb BACKGROUND in $demo"
status=0
(cd "$demo" && ./tarvolaqb BACKGROUND) || status=$?
echo "== exit status: $status"
echo "== background log"
for log in "$demo"/Background_Logs/*.log; do
  echo "-- $log"
  tr -d '\r' < "$log"
done
