#!/usr/bin/env bash
# The installer's mechanics under Wine. The link itself cannot be built for
# Windows here (no Qt for MinGW), so the distribution folder holds what does
# build here: the brokers (from the COM path's setup), and in the link's place a
# small program carrying the version resource, which prints the version it
# reads from its own file. scripts/package-windows.sh builds the installer
# (and the staging database from data/ACLINK.sql); it is run silently in a
# fresh 64-bit Wine prefix:
#   packaging a folder with run-time files  refused, each file named
#   install into a chosen folder   the files, the database, Start menu, uninstall entry, rights
#   upgrade while the link runs    refused, exit status 1, the program unchanged
#   user data in the folder        settings, mappings, lookup file, logs, a changed database
#   upgrade to a newer version     nothing given: the earlier folder and group; user data byte for byte
#   uninstall                      the program files go, the user data stays byte for byte
#   uninstall /REMOVEDATA          the link's data goes by name; a user's own files stay and are named
#   folders that are refused       a user's non-empty folder, shell folders: nothing written
#   two program folders            two entries, Start menu folders and tasks; removing one keeps the other
#   an earlier installer's folder  its one entry and Start menu folder become the folder's; the task keeps its name
# Wine's icacls sets no right and its schtasks makes no task from a command
# line, so RecordedTool.cpp stands in for both in the prefix's system32: it
# records what the installer asks of them (checked here to the letter) and
# keeps the tasks as files. What the rights do on NTFS is for Windows to show.
# Usage: windows-installer-under-wine.sh SOURCE_DIR WORK_DIR COM_PROGRAMS_DIR VERSION
# Skipped (exit 77) where NSIS, MinGW, Wine, Firebird's isql or the brokers are missing.
set -euo pipefail
source_dir=$1
work=$2
com=$3
version=$4

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
missing=()
command -v makensis >/dev/null || missing+=(makensis)
command -v x86_64-w64-mingw32-g++ >/dev/null || missing+=(MinGW)
[ -n "$wine" ] || missing+=(wine64)
command -v isql-fb >/dev/null || command -v isql >/dev/null || missing+=(isql)
if [ ${#missing[@]} -gt 0 ]; then
  echo "not found: ${missing[*]} (scripts/install-deps.sh installs them): skipped"
  exit 77
fi
if [ ! -f "$com/tarvolaqb-rpbroker64.exe" ]; then
  echo "no brokers in $com (com_under_wine_setup builds them): skipped"
  exit 77
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# An earlier run's Wine server may still be writing the old prefix.
WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work"

# The stand-in for the link: a 64-bit program with the version resource.
cat >"$work/stand-in.cpp" <<'CPP'
#include <windows.h>
#include <cstdio>
#include <string>
#include "updates/VersionResource.h"
int main(int argc, char**) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (argc > 1) {  // a run in progress: says so beside itself, then keeps running
        std::wstring marker(path);
        marker = marker.substr(0, marker.find_last_of(L'\\') + 1) + L"running";
        CloseHandle(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        Sleep(120000);
        return 0;
    }
    const auto version = tarvolaqb::ReadVersionResource(path);
    if (!version) return 1;
    std::printf("%d.%d.%d.%d\n", (*version)[0], (*version)[1], (*version)[2], (*version)[3]);
}
CPP
# DIST VERSION: a distribution folder of the stand-in at that version and the brokers.
make_dist() {
  mkdir -p "$1"
  sed -e "s/@TARVOLAQB_RC_VERSION@/${2//./,}/" -e "s/@TARVOLAQB_RECORD_VERSION@/$2/" \
    -e 's/@TARVOLAQB_RC_TARGET@/tarvolaqb/' "$source_dir/src/updates/VersionResource.rc.in" >"$work/version.rc"
  x86_64-w64-mingw32-windres "$work/version.rc" -o "$work/version.o"
  x86_64-w64-mingw32-g++ -std=c++20 -static -I"$source_dir/src" "$work/stand-in.cpp" \
    "$source_dir/src/updates/VersionResource.cpp" "$work/version.o" -lversion -o "$1/tarvolaqb.exe"
  cp "$com"/tarvolaqb-rpbroker*.exe "$1/"
  # A folder as windeployqt and Firebird's kit bring them.
  mkdir -p "$1/plugins"
  printf 'Firebird engine %s' "$2" >"$1/plugins/engine12.dll"
}
# The resource's version has four parts; CMake's may have fewer.
while [ "$(tr -cd . <<<"$version" | wc -c)" -lt 3 ]; do version=$version.0; done
upgrade=${version%.*}.$((${version##*.} + 1))
make_dist "$work/dist1" "$version"
make_dist "$work/dist2" "$upgrade"

# A distribution folder holding a file the link writes at run time is refused,
# with the file named.
refused_names=(aclink.ini alsetup.cfg costcentre.lup xmllog.txt log1.txt Journals.txt TxnIDs.txt
  POBill-TxnIDs.txt Bill.txt ACLINK.FDB.partial ACLINK.FDB.sql 14122026_0200.html 14122026_0200_check.json
  plugins/engine12.log Background_Logs tarvolaqb.lock tarvolaqb.lock.holder)
for name in "${refused_names[@]}"; do
  rm -rf "$work/dist-refused"
  mkdir -p "$work/dist-refused/plugins"
  cp "$work/dist1/tarvolaqb.exe" "$work/dist-refused/"
  touch "$work/dist-refused/$name"
  if "$source_dir/scripts/package-windows.sh" "$work/dist-refused" "$work/refused" >"$work/refused.txt" 2>&1; then
    fail "a distribution folder with $name was packaged"
  fi
  grep -qx "$name" "$work/refused.txt" || fail "the refusal does not name $name: $(cat "$work/refused.txt")"
done

"$source_dir/scripts/package-windows.sh" "$work/dist1" "$work/out"
"$source_dir/scripts/package-windows.sh" "$work/dist2" "$work/out"
setup1=$work/out/TarvolaQB-Setup-$version.exe
setup2=$work/out/TarvolaQB-Setup-$upgrade.exe
[ -f "$setup1" ] || fail "no installer named after the version resource's $version"
[ -f "$setup2" ] || fail "no installer named after the version resource's $upgrade"

# Wine links a new prefix's Documents and Desktop to the home folder's: the
# test's own home keeps the cases with a user's files inside the test's folder.
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
mkdir -p "$HOME"
echo "Creating the Wine prefix $WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1 || true
"$wineserver" -w
drive_c=$WINEPREFIX/drive_c
recorded=$drive_c/recorded
for tool in icacls schtasks; do
  x86_64-w64-mingw32-g++ -std=c++20 -municode -static "$source_dir/tests/windows/RecordedTool.cpp" \
    -o "$drive_c/windows/system32/$tool.exe"
done
export WINEDLLOVERRIDES="icacls.exe,schtasks.exe=n"
programs="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_root='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
profile=$(cd "$drive_c/users" && find . -mindepth 2 -maxdepth 2 -name Documents | head -1 | cut -d/ -f2)
[ -n "$profile" ] || fail "the prefix has no user profile with Documents"

# A folder's installation: its folder here, its label, uninstall entry, Start
# menu folder and task.
use_folder() {
  label=$(printf '%s' "$1" | sed -e 's/://' -e 's/_/__/g' -e 's/\\/_/g')
  folder=$drive_c/$(printf '%s' "${1#C:?}" | tr '\134' /)
  entry="$uninstall_root\\TarvolaQB ($label)"
  start_menu="$programs/TarvolaQB ($label)"
  task="Tarvola Reckon link ($label)"
}
use_folder 'C:\Books\TarvolaQB'
[ "$label" = C_Books_TarvolaQB ] || fail "the test's label is $label"

# PROGRAM ARGS...: runs an installer or uninstaller silently, waits for every
# process it started; what it says is in $work/said.txt.
run() {
  local status=0
  "$wine" "$@" >"$work/said.txt" 2>/dev/null || status=$?
  "$wineserver" -w
  tr -d '\r' <"$work/said.txt" >"$work/said.tmp" && mv "$work/said.tmp" "$work/said.txt"
  return $status
}
installed_version() { "$wine" "$folder/tarvolaqb.exe" 2>/dev/null | tr -d '\r'; }
same_files() { cmp -s "$1" "$2" || fail "$2 differs from $1"; }
has_entry() { "$wine" reg query "$1" /v InstallLocation >/dev/null 2>&1; }
entry_value() { "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"; }

# The rights an install of FOLDER with GROUP asks for, in order: the folder
# closed before anything is written, then every file in it reset, the program
# files and folders closed to users, the group given the rest.
expected_rights() {
  local f=$1 group=$2
  printf '"%s" /setowner *S-1-5-32-544 /T /C /Q\n' "$f"
  if [ -n "${3:-}" ]; then printf '"%s" /remove:g "%s" /Q\n' "$f" "$3"; fi
  printf '"%s" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F *S-1-5-32-545:RX /Q\n' "$f"
  printf '"%s" /remove:g *S-1-1-0 *S-1-5-11 *S-1-5-4 /Q\n' "$f"
  printf '"%s\\*" /reset /T /C /Q\n' "$f"
  local name
  for name in $( ( (cd "$work/dist1" && find . -maxdepth 1 -type f)
    (cd "$source_dir/data/transformations" && find . -name '*.xtr') ) | LC_ALL=C sort | cut -c3-); do
    printf '"%s\\%s" /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F *S-1-5-32-545:RX /Q\n' "$f" "$name"
  done
  printf '"%s\\plugins" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX /Q\n' "$f"
  printf '"%s\\uninstall.exe" /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F *S-1-5-32-545:RX /Q\n' "$f"
  printf '"%s" /grant:r "%s:(OI)(CI)M" /Q\n' "$f" "$group"
}
check_rights() {
  expected_rights "$@" >"$work/expected-rights.txt"
  diff -u "$work/expected-rights.txt" "$recorded/icacls.txt" || fail "the installer asked icacls for other rights"
  rm -f "$recorded/icacls.txt"
}
echo "Install $version into C:\\Books\\TarvolaQB"
run "$setup1" /S '/GROUP=BOOKS\Bookkeepers' '/D=C:\Books\TarvolaQB' || fail "the installer exited with $?"
for file in "$work"/dist1/*.exe "$source_dir"/data/transformations/*.xtr; do
  same_files "$file" "$folder/$(basename "$file")"
done
same_files "$work/dist1/plugins/engine12.dll" "$folder/plugins/engine12.dll"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ "$(installed_version)" = "$version" ] || fail "the installed program reads version '$(installed_version)'"
cp "$folder/ACLINK.FDB" "$work/installed-copy.fdb"
# shellcheck disable=SC2016 # Firebird's names
tables=$(printf 'SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = %s;\n' "'FINANCIALMASTER'" |
  "$(command -v isql-fb || command -v isql)" -user SYSDBA -q "$work/installed-copy.fdb")
[ "$(echo "$tables" | tr -d ' \n' | tail -c 1)" = 1 ] || fail "ACLINK.FDB is not the staging database: $tables"
for shortcut in "TarvolaQB link.lnk" "Uninstall TarvolaQB link.lnk" "Program folder (logs and reports).lnk"; do
  [ -f "$start_menu/$shortcut" ] || fail "no Start menu entry $shortcut"
done
[ "$(entry_value "$entry" InstallLocation)" = 'C:\Books\TarvolaQB' ] || fail "no uninstall entry naming the folder"
[ "$(entry_value "$entry" DisplayName)" = 'TarvolaQB link (C:\Books\TarvolaQB)' ] ||
  fail "the entry is shown as '$(entry_value "$entry" DisplayName)'"
check_rights 'C:\Books\TarvolaQB' 'BOOKS\Bookkeepers'
[ ! -e "$recorded/schtasks.txt" ] || fail "a task was made without /TASKUSER: $(cat "$recorded/schtasks.txt")"

echo "An upgrade while the link runs waits for it; silently, it gives up"
"$wine" "$folder/tarvolaqb.exe" BACKGROUND >/dev/null 2>&1 &
for _ in $(seq 60); do [ -f "$folder/running" ] && break; sleep 0.5; done
[ -f "$folder/running" ] || fail "the stand-in did not start"
status=0
"$wine" "$setup2" /S >"$work/said.txt" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "an upgrade while the link ran ended with exit status $status"
grep -q "The link is running" "$work/said.txt" || fail "the refused upgrade did not say why: $(cat "$work/said.txt")"
same_files "$work/dist1/tarvolaqb.exe" "$folder/tarvolaqb.exe"
"$wineserver" -k
wait
rm "$folder/running"
[ ! -e "$recorded/icacls.txt" ] || fail "the refused upgrade changed rights: $(cat "$recorded/icacls.txt")"

echo "The user's data: settings, mappings, a lookup file, logs, a changed database"
printf '[Link]\r\nHoldBatchesWithProblems=true\r\n' >"$folder/aclink.ini"
for name in alsetup.cfg accmap.cfg taxmap.cfg termsmap.cfg costcentre.lup xmllog.txt; do
  printf '%s of the bookkeeper\r\n' "$name" >"$folder/$name"
done
mkdir -p "$folder/Background_Logs" "$folder/Pending/History"
printf 'Run completed\r\n' >"$folder/Background_Logs/14122026_0200.log"
printf '<html></html>' >"$folder/Background_Logs/14122026_0200.html"
printf 'batch' >"$folder/Pending/History/TVL_1001.dat"
printf 'postings of a year' >>"$folder/ACLINK.FDB"
user_data=(ACLINK.FDB aclink.ini alsetup.cfg accmap.cfg taxmap.cfg termsmap.cfg costcentre.lup xmllog.txt
  Background_Logs/14122026_0200.log Background_Logs/14122026_0200.html Pending/History/TVL_1001.dat)
mkdir -p "$work/before"
for name in "${user_data[@]}"; do
  mkdir -p "$(dirname "$work/before/$name")"
  cp "$folder/$name" "$work/before/$name"
done
check_user_data() {
  for name in "${user_data[@]}"; do
    [ -f "$folder/$name" ] || fail "$1: $name is gone"
    same_files "$work/before/$name" "$folder/$name"
  done
}

echo "Upgrade to $upgrade, no folder given"
run "$setup2" /S || fail "the upgrade exited with $?"
[ "$(installed_version)" = "$upgrade" ] || fail "after the upgrade the program reads version '$(installed_version)'"
same_files "$work/dist2/plugins/engine12.dll" "$folder/plugins/engine12.dll"
[ "$(entry_value "$entry" ModifyGroup)" = 'BOOKS\Bookkeepers' ] || fail "the upgrade forgot the group given at the install"
[ "$(entry_value "$entry" DisplayVersion)" = "$upgrade" ] || fail "the entry does not show $upgrade"
[ ! -e "$drive_c/TarvolaQB" ] || fail "the upgrade went to the default folder instead of the installed one"
check_user_data "upgrade"
check_rights 'C:\Books\TarvolaQB' 'BOOKS\Bookkeepers'

echo "An upgrade naming a narrower group takes the earlier group's grant away"
run "$setup2" /S '/GROUP=BOOKS\Clerks' || fail "the upgrade exited with $?"
check_rights 'C:\Books\TarvolaQB' 'BOOKS\Clerks' 'BOOKS\Bookkeepers'
check_user_data "upgrade with another group"

echo "Uninstall, keeping the user's data"
run "$folder/uninstall.exe" /S || fail "the uninstaller exited with $?"
for file in tarvolaqb.exe tarvolaqb-rpbroker64.exe uninstall.exe Bill.xtr plugins; do
  [ ! -e "$folder/$file" ] || fail "the uninstaller left $file"
done
check_user_data "uninstall"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start menu entries"
if has_entry "$entry"; then fail "the uninstaller left its entry"; fi

echo "Uninstall /REMOVEDATA beside a user's own files: the link's data goes by name, the rest stays and is named"
run "$setup2" /S '/D=C:\Books\TarvolaQB' || fail "the installer exited with $?"
check_user_data "a new install over the kept data"
[ "$(entry_value "$entry" ModifyGroup)" = '*S-1-5-32-545' ] ||
  fail "a new install without /GROUP= gave the data to '$(entry_value "$entry" ModifyGroup)', not the Users group"
mkdir -p "$folder/Photos" "$folder/Processed"
printf 'my taxes' >"$folder/Tax return 2025.txt"
printf 'jpeg' >"$folder/Photos/holiday.jpg"
printf 'my notes' >"$folder/Pending/notes.txt"
printf 'result' >"$folder/Processed/TVL_1001.dat"
for name in log1.txt Journals.txt TxnIDs.txt POBill-TxnIDs.txt Bill.txt taxcodes.lup creditterms.lup \
  tarvolaqb.lock tarvolaqb.lock.holder; do
  printf 'written by the link' >"$folder/$name"
done
printf '{}' >"$folder/Background_Logs/14122026_0200.json"
run "$folder/uninstall.exe" /S /REMOVEDATA || fail "the uninstaller exited with $?"
for name in "Tax return 2025.txt" Photos/holiday.jpg Pending/notes.txt; do
  [ -f "$folder/$name" ] || fail "/REMOVEDATA removed the user's $name"
done
same_files <(printf 'my taxes') "$folder/Tax return 2025.txt"
for name in "${user_data[@]}" log1.txt Journals.txt TxnIDs.txt POBill-TxnIDs.txt Bill.txt taxcodes.lup creditterms.lup \
  tarvolaqb.lock tarvolaqb.lock.holder Background_Logs Pending/History Processed tarvolaqb.exe uninstall.exe plugins; do
  [ ! -e "$folder/$name" ] || fail "/REMOVEDATA left the link's $name"
done
# The uninstall ran from a copy of itself: what it said may not reach this
# process under Wine, so the running copy's output is looked for there too.
grep -q "still holds: .*Tax return 2025.txt" "$work/said.txt" ||
  fail "the uninstaller did not name what it left: $(cat "$work/said.txt")"
grep -q "Photos" "$work/said.txt" || fail "the uninstaller did not name Photos: $(cat "$work/said.txt")"
[ -d "$drive_c/Books" ] || fail "/REMOVEDATA removed the folder's parent"

echo "Uninstall /REMOVEDATA of a folder holding only the link's data removes the folder"
# What the user kept is theirs to clear; a folder left with anything in it
# (an empty Pending folder too) is no longer the link's.
rm -rf "$folder"
run "$setup1" /S '/D=C:\Books\TarvolaQB' || fail "the installer exited with $?"
printf '[Link]\r\n' >"$folder/aclink.ini"
mkdir -p "$folder/Pending/History" "$folder/Background_Logs"
printf 'batch' >"$folder/Pending/History/TVL_1002.dat"
printf 'log' >"$folder/Background_Logs/15122026_0200.log"
run "$folder/uninstall.exe" /S /REMOVEDATA || fail "the uninstaller exited with $?"
[ ! -e "$folder" ] || fail "/REMOVEDATA left $(ls -R "$folder")"

echo "Folders that are refused: nothing is written, the reason is given"
mkdir -p "$drive_c/Books/Letters/Photos" "$drive_c/users/$profile/Documents/Photos"
for place in "$drive_c/Books/Letters" "$drive_c/users/$profile/Documents"; do
  printf 'my taxes' >"$place/Tax return 2025.txt"
  printf 'jpeg' >"$place/Photos/holiday.jpg"
done
# FOLDER | what the refusal says
refusals=(
  'C:\Books\Letters|already holds files'
  "C:\\users\\$profile\\Documents|Documents"
  "C:\\users\\$profile\\Desktop|Desktop"
  "C:\\users\\$profile|a user's profile"
  "C:\\users\\$profile\\TarvolaQB|one of a user's own folders"
  'C:\users|profiles'
  'C:\windows|Windows folder'
  'C:\windows\TarvolaQB|Windows folder'
  'C:\Program Files|Program Files'
  'C:\ProgramData|ProgramData'
  'C:\|drive'
  'Q:\Books|drive does not exist'
)
# Every file but Windows', the stand-ins' records and the temporary files
# (where an installer unpacks its plug-ins and clears an uninstaller's copy).
snapshot() {
  (cd "$drive_c" && find . -path ./windows -prune -o -path ./recorded -prune -o -path './users/*/Temp' -prune \
    -o -print | LC_ALL=C sort)
}
snapshot >"$work/before-refusals.txt"
rm -f "$recorded/icacls.txt"
for case in "${refusals[@]}"; do
  place=${case%%|*}
  reason=${case#*|}
  # Wine quotes an argument holding a space, and NSIS reads /D= only
  # unquoted: the folder goes as words, as a command prompt passes it.
  read -ra words <<<"/D=$place"
  status=0
  run "$setup1" /S "${words[@]}" || status=$?
  [ "$status" = 1 ] || fail "$place: the installer exited with $status"
  grep -q "$reason" "$work/said.txt" || fail "$place: the refusal does not say '$reason': $(cat "$work/said.txt")"
  grep -q "Nothing was changed" "$work/said.txt" || fail "$place: $(cat "$work/said.txt")"
done
snapshot | diff -u "$work/before-refusals.txt" - || fail "a refused install wrote files"
[ ! -e "$recorded/icacls.txt" ] || fail "a refused install changed rights: $(cat "$recorded/icacls.txt")"
if "$wine" reg query "$uninstall_root" 2>/dev/null | grep -q 'TarvolaQB'; then
  fail "a refused install wrote an uninstall entry"
fi
same_files <(printf 'my taxes') "$drive_c/users/$profile/Documents/Tax return 2025.txt"

echo "Two program folders, each with its nightly task, kept apart"
use_folder 'C:\BooksA\TarvolaQB'
run "$setup1" /S '/TASKUSER=BOOKS\bookkeeper' /TASKTIME=01:30 '/D=C:\BooksA\TarvolaQB' ||
  fail "the install into BooksA exited with $?"
entry_a=$entry start_menu_a=$start_menu task_a=$task folder_a=$folder
use_folder 'C:\BooksB\TarvolaQB'
# The second one's rights cannot be set: installed, exit status 2, said why.
status=0
TARVOLAQB_FAIL_TOOL=icacls run "$setup1" /S '/TASKUSER=BOOKS\clerk' /TASKTIME=03:00 '/D=C:\BooksB\TarvolaQB' || status=$?
[ "$status" = 2 ] || fail "an install whose rights could not be set exited with $status"
grep -q "Could not set the rights" "$work/said.txt" || fail "the failed rights were not reported: $(cat "$work/said.txt")"
rm -f "$recorded/icacls.txt"
for one in "$entry_a|$task_a|C:\\BooksA\\TarvolaQB|01:30|bookkeeper" "$entry|$task|C:\\BooksB\\TarvolaQB|03:00|clerk"; do
  IFS='|' read -r e t f at user <<<"$one"
  [ "$(entry_value "$e" InstallLocation)" = "$f" ] || fail "no uninstall entry for $f"
  [ "$(entry_value "$e" TaskName)" = "$t" ] || fail "the entry of $f records the task '$(entry_value "$e" TaskName)'"
  [ -f "$recorded/tasks/$t" ] || fail "no task $t"
  expected="/Create /F /TN \"$t\" /SC DAILY /ST $at /TR \"\\\"$f\\tarvolaqb.exe\\\" BACKGROUND\" /RU \"BOOKS\\$user\" /IT"
  [ "$(tr -d '\r' <"$recorded/tasks/$t")" = "$expected" ] ||
    fail "the task $t was made with: $(cat "$recorded/tasks/$t"), not $expected"
done
for menu in "$start_menu_a" "$start_menu"; do
  [ -f "$menu/TarvolaQB link.lnk" ] || fail "two installs, not two Start menu folders: no $menu"
done

echo "An install given no folder, with two installed, asks which"
status=0
run "$setup2" /S || status=$?
[ "$status" = 1 ] || fail "an install without /D= among two installations exited with $status"
grep -q 'C:\\BooksA\\TarvolaQB, C:\\BooksB\\TarvolaQB' "$work/said.txt" || fail "the refusal does not list both: $(cat "$work/said.txt")"

echo "Removing BooksB keeps BooksA's entry, Start menu folder, task and files"
run "$folder/uninstall.exe" /S || fail "the uninstaller exited with $?"
if has_entry "$entry"; then fail "BooksB's entry stayed"; fi
[ ! -e "$start_menu" ] || fail "BooksB's Start menu folder stayed"
[ ! -e "$recorded/tasks/$task" ] || fail "BooksB's task stayed"
has_entry "$entry_a" || fail "removing BooksB removed BooksA's entry"
[ -f "$start_menu_a/TarvolaQB link.lnk" ] || fail "removing BooksB removed BooksA's shortcuts"
[ -f "$recorded/tasks/$task_a" ] || fail "removing BooksB removed BooksA's task"
same_files "$work/dist1/tarvolaqb.exe" "$folder_a/tarvolaqb.exe"
[ -f "$folder_a/uninstall.exe" ] || fail "removing BooksB removed BooksA's uninstaller"

echo "An installation of the earlier installers (one entry, one Start menu folder, one task) is taken over"
use_folder 'C:\Legacy\TarvolaQB'
run "$setup1" /S '/D=C:\Legacy\TarvolaQB' || fail "the install into C:\Legacy exited with $?"
"$wine" reg delete "$entry" /f >/dev/null 2>&1
legacy_key="$uninstall_root\TarvolaQB"
"$wine" reg add "$legacy_key" /v InstallLocation /d 'C:\Legacy\TarvolaQB' /f >/dev/null 2>&1
"$wine" reg add "$legacy_key" /v ModifyGroup /d 'BOOKS\Legacy' /f >/dev/null 2>&1
mv "$start_menu" "$programs/TarvolaQB"
rm -f "$recorded/icacls.txt"
run "$setup2" /S '/TASKUSER=BOOKS\bookkeeper' '/D=C:\Legacy\TarvolaQB' || fail "the upgrade exited with $?"
if has_entry "$legacy_key"; then fail "the earlier installers' entry stayed"; fi
[ ! -e "$programs/TarvolaQB" ] || fail "the earlier installers' Start menu folder stayed"
[ -f "$start_menu/TarvolaQB link.lnk" ] || fail "the taken-over installation has no Start menu folder of its own"
[ "$(entry_value "$entry" ModifyGroup)" = 'BOOKS\Legacy' ] || fail "the earlier installers' group was not kept"
[ "$(entry_value "$entry" TaskName)" = 'Tarvola Reckon link' ] || fail "the earlier task's name was not kept"
[ -f "$recorded/tasks/Tarvola Reckon link" ] || fail "the task was not made under its earlier name"
check_rights 'C:\Legacy\TarvolaQB' 'BOOKS\Legacy'
run "$folder/uninstall.exe" /S || fail "the uninstaller exited with $?"
[ ! -e "$recorded/tasks/Tarvola Reckon link" ] || fail "the uninstaller left the earlier task"
has_entry "$entry_a" || fail "removing the taken-over installation removed BooksA's entry"
"$wineserver" -w
echo "The installer's mechanics work under Wine"
