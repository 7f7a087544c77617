#!/usr/bin/env bash
# The main job on a fresh machine: install, build, lay out a demo program
# folder under build/demo (the program, its staging database, transformation
# definitions, settings with a cutover, code mappings, a sandbox company and
# three pending batches from the ERP), run one unattended run there, and show
# what it did: the background log, the program's exit status, the run report,
# each result file's status and rejected rows, and the company file's trial
# balance. The demo's batch TVL_1002 fails on purpose, so the program exits
# with 3; this script exits with 0 when the run went exactly so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release

release=build/release
demo=build/demo
rm -rf "$demo"
mkdir -p "$demo/Pending/History" "$demo/Processed"
cp "$release/src/app/tarvolaqb" "$release/data/ACLINK.FDB" data/transformations/*.xtr "$demo/"
chmod u+w "$demo/ACLINK.FDB"
"$release/tools/tarvolaqb-sandbox/tarvolaqb-sandbox" create "$demo/DemoCompany.qbs" --demo
"$release/tools/tarvolaqb-setup/tarvolaqb-setup" "$demo" data/demo/setup.json
for batch in TVL_1001 TVL_1002 TVL_1003; do
  "$release/tools/tarvolaqb-batch/tarvolaqb-batch" make "data/demo/$batch.json" "$demo/Pending/$batch.dat"
done

echo "== tarvolaqb BACKGROUND in $demo"
status=0
(cd "$demo" && ./tarvolaqb BACKGROUND) || status=$?
echo "== exit status of tarvolaqb: $status (0 every batch succeeded, 1 stopped, 2 log not written, 3 completed with a failed or pending batch, 4 control totals differ, 5 another link held the folder)"
echo "== background log"
for log in "$demo"/Background_Logs/*.log; do
  tr -d '\r' < "$log"
done
echo "== run report (open it in a browser; the same facts as JSON beside it)"
for report in "$demo"/Background_Logs/*.html; do
  echo "$(cd "$(dirname "$report")" && pwd)/$(basename "$report")"
done

echo "== result files in Processed (status, then each rejected row)"
for result in "$demo"/Processed/*.dat; do
  "$release/tools/tarvolaqb-batch/tarvolaqb-batch" memtable "$result" | jq -r --arg name "$(basename "$result")" '
    .records[0] as $record
    | "\($name): \($record.BATCHSTATUS)",
      ($record | to_entries[] | select(.value | type == "object" and has("table"))
       | .key as $table | .value.table.records[]
       | "  \($table) row \(.SYSUNIQUEID): \(.TRANSACTIONSTATUS) - \(.TRANSACTIONMESSAGE)")'
done
echo "== batch files moved to History"
ls "$demo/Pending/History"
if [ -f "$demo/log1.txt" ]; then
  echo "== log1.txt (a journal not in balance)"
  tr -d '\r' < "$demo/log1.txt"
fi
echo "== trial balance of the sandbox company"
"$release/tools/tarvolaqb-sandbox/tarvolaqb-sandbox" trial-balance "$demo/DemoCompany.qbs"
if [ "$status" -eq 3 ]; then
  echo "== the demo went as intended: TVL_1002 failed (exit status 3), everything else was posted"
  exit 0
fi
echo "== unexpected: the demo expects exit status 3 (TVL_1002 fails), the program gave $status" >&2
exit 1
