#!/usr/bin/env bash
# Builds the Windows installer OUT/TarvolaQB-Setup-<version>.exe with NSIS
# (makensis; Debian's nsis package) from a Windows distribution folder DIST:
#   tarvolaqb.exe and what windeployqt copied beside it (Qt DLLs, plugins),
#   fbclient.dll and plugins\engine12.dll (Firebird embedded) with their files,
#   tarvolaqb-rpbroker32.exe (and tarvolaqb-rpbroker64.exe where built).
# The transformation definitions come from data/transformations; the staging
# database is DIST/ACLINK.FDB, or made here from data/ACLINK.sql with
# Firebird's isql. The version is the one in tarvolaqb.exe's version resource.
# docs/windows.md describes the installer.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dist=${1:?usage: scripts/package-windows.sh DIST OUT}
out=${2:?usage: scripts/package-windows.sh DIST OUT}

command -v makensis >/dev/null || { echo "makensis not found (scripts/install-deps.sh installs nsis)" >&2; exit 1; }
[ -f "$dist/tarvolaqb.exe" ] || { echo "$dist holds no tarvolaqb.exe" >&2; exit 1; }

# What the link writes at run time belongs to the user: an installer carrying
# such a file would put it over the user's on an upgrade. Settings, mappings,
# lookup files, logs and reports, the request log, the folder lock, the diagnostic files, the
# field definition files the Debug page saves beside the transformations, and
# what building the staging database leaves beside it.
field_definitions=()
for xtr in "$source_dir"/data/transformations/*.xtr; do
  field_definitions+=(-o -iname "$(basename "$xtr" .xtr).txt")
done
user_files=$(cd "$dist" && find . -mindepth 1 \( -iname '*.cfg' -o -iname '*.ini' -o -iname '*.lup' -o -iname '*.log' \
  -o -iname 'Background_Logs' -o -iname 'xmllog.txt' -o -iname 'log1.txt' -o -iname 'Journals.txt' \
  -o -iname '*TxnIDs.txt' -o -iname '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]_[0-9][0-9][0-9][0-9]*' \
  -o -iname 'ACLINK.FDB?*' -o -iname 'tarvolaqb.lock*' "${field_definitions[@]}" \) -print | sed 's|^\./||' | sort)
if [ -n "$user_files" ]; then
  echo "$dist holds files the link writes at run time (settings, mappings, lookup files, logs, reports," \
    "diagnostic files, the staging database's temporary files); remove them:" >&2
  echo "$user_files" >&2
  exit 1
fi

mkdir -p "$out"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/program" "$stage/data"
cp "$source_dir"/data/transformations/*.xtr "$stage/program/"
(cd "$dist" && find . -mindepth 1 -maxdepth 1 ! -iname ACLINK.FDB -exec cp -r {} "$stage/program/" \;)

database=$(find "$dist" -maxdepth 1 -iname ACLINK.FDB | head -1)
if [ -n "$database" ]; then
  cp "$database" "$stage/data/ACLINK.FDB"
else
  isql=$(command -v isql-fb || command -v isql || true)
  [ -n "$isql" ] || { echo "no ACLINK.FDB in $dist and no Firebird isql to make it" >&2; exit 1; }
  cmake -DISQL="$isql" -DOUTPUT="$stage/data/ACLINK.FDB" -DSCRIPTS="$source_dir/data/ACLINK.sql" \
    -P "$source_dir/data/MakeDatabase.cmake"
fi

# The uninstaller removes exactly the files installed from program/, deepest
# folder first, and leaves everything else in the folder. The installer closes
# the program's files and folders to users (program-rights.nsh), and the
# uninstaller's "remove data" takes the field definition files by name.
nsis_path() { printf '%s' "${1#./}" | sed -e 's/\$/$$/g' -e 's|/|\\|g'; }
# shellcheck disable=SC2016 # $INSTDIR is NSIS's
{
  (cd "$stage/program" && find . -type f | LC_ALL=C sort) | while IFS= read -r file; do
    printf 'Delete "$INSTDIR\\%s"\n' "$(nsis_path "$file")"
  done
  (cd "$stage/program" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r folder; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(nsis_path "$folder")"
  done
} >"$stage/uninstall-files.nsh"
{
  (cd "$stage/program" && find . -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort) | while IFS= read -r file; do
    printf '!insertmacro PROTECT_PROGRAM_FILE "%s"\n' "$(nsis_path "$file")"
  done
  (cd "$stage/program" && find . -mindepth 1 -maxdepth 1 -type d | LC_ALL=C sort) | while IFS= read -r folder; do
    printf '!insertmacro PROTECT_PROGRAM_FOLDER "%s"\n' "$(nsis_path "$folder")"
  done
} >"$stage/program-rights.nsh"
for xtr in "$stage"/program/*.xtr; do
  printf '!insertmacro REMOVE_DATA_FILE "%s.txt"\n' "$(nsis_path "$(basename "$xtr" .xtr)")"
done >"$stage/field-definition-files.nsh"

makensis -V2 -WX -DSTAGE="$stage" -DOUTDIR="$(cd "$out" && pwd)" "$source_dir/installer/windows/TarvolaQB.nsi"
find "$out" -maxdepth 1 -name 'TarvolaQB-Setup-*.exe' -newer "$stage/uninstall-files.nsh"
