#!/usr/bin/env bash
# The main job on a fresh machine: install, build, lay out a demo program
# folder under build/demo (the program, its staging database, transformation
# definitions, settings with a cutover, code mappings, a sandbox company and
# three pending batches from the ERP), run one unattended run there, and show
# what it did: the background log, each result file's status and rejected
# rows, and the company file's trial balance.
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
echo "== exit status: $status"
echo "== background log"
for log in "$demo"/Background_Logs/*.log; do
  tr -d '\r' < "$log"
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
exit "$status"
