#!/usr/bin/env bash
# The installer's mechanics under Wine. The link itself cannot be built for
# Windows here (no Qt for MinGW), so the distribution folder holds what does
# build here: the brokers (from the COM path's setup), and in the link's place a
# small program carrying the version resource, which prints the version it
# reads from its own file. scripts/package-windows.sh builds the installer
# (and the staging database from data/ACLINK.sql); it is run silently in a
# fresh 64-bit Wine prefix:
#   install into a chosen folder   the files, the database, Start menu, uninstall entry
#   upgrade while the link runs    refused, exit status 1, the program unchanged
#   user data in the folder        settings, mappings, lookup file, logs, a changed database
#   upgrade to a newer version     nothing given: the earlier folder and group; user data byte for byte
#   uninstall                      the program files go, the user data stays byte for byte
#   uninstall /REMOVEDATA          the folder goes
#   /TASKUSER                      the exit status tells whether the nightly task was made
# What Wine does not do is not checked here: icacls does nothing (the folder's
# permission; only the group the installer keeps for upgrades is checked) and
# schtasks /Create takes only XML task definitions.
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

# A distribution folder holding a file of the user's is refused.
mkdir -p "$work/dist-with-settings"
cp "$work/dist1/tarvolaqb.exe" "$work/dist-with-settings/"
touch "$work/dist-with-settings/aclink.ini"
if "$source_dir/scripts/package-windows.sh" "$work/dist-with-settings" "$work/refused" >"$work/refused.txt" 2>&1; then
  fail "a distribution folder with aclink.ini was packaged"
fi
grep -q "aclink.ini" "$work/refused.txt" || fail "the refusal does not name aclink.ini"

"$source_dir/scripts/package-windows.sh" "$work/dist1" "$work/out"
"$source_dir/scripts/package-windows.sh" "$work/dist2" "$work/out"
setup1=$work/out/TarvolaQB-Setup-$version.exe
setup2=$work/out/TarvolaQB-Setup-$upgrade.exe
[ -f "$setup1" ] || fail "no installer named after the version resource's $version"
[ -f "$setup2" ] || fail "no installer named after the version resource's $upgrade"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
echo "Creating the Wine prefix $WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1 || true
drive_c=$WINEPREFIX/drive_c
folder=$drive_c/Books/TarvolaQB
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TarvolaQB"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvolaQB'

# SETUP ARGS...: runs an installer and waits for every process it started.
run() {
  local status=0
  "$wine" "$@" >/dev/null 2>&1 || status=$?
  "$wineserver" -w
  return $status
}
installed_version() { "$wine" "$folder/tarvolaqb.exe" 2>/dev/null | tr -d '\r'; }
same_files() { cmp -s "$1" "$2" || fail "$2 differs from $1"; }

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
for shortcut in "TarvolaQB link.lnk" "Uninstall TarvolaQB link.lnk"; do
  [ -f "$start_menu/$shortcut" ] || fail "no Start menu entry $shortcut"
done
"$wine" reg query "$uninstall_key" /v InstallLocation 2>/dev/null | grep -q 'C:\\Books\\TarvolaQB' ||
  fail "no uninstall entry naming the folder"

echo "An upgrade while the link runs waits for it; silently, it gives up"
"$wine" "$folder/tarvolaqb.exe" BACKGROUND >/dev/null 2>&1 &
for _ in $(seq 60); do [ -f "$folder/running" ] && break; sleep 0.5; done
[ -f "$folder/running" ] || fail "the stand-in did not start"
status=0
"$wine" "$setup2" /S >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "an upgrade while the link ran ended with exit status $status"
same_files "$work/dist1/tarvolaqb.exe" "$folder/tarvolaqb.exe"
"$wineserver" -k
wait
rm "$folder/running"

echo "The user's data: settings, mappings, a lookup file, logs, a changed database"
printf '[Link]\r\nHoldBatchesWithProblems=true\r\n' >"$folder/aclink.ini"
for name in alsetup.cfg accmap.cfg taxmap.cfg termsmap.cfg costcentre.lup xmllog.txt; do
  printf '%s of the bookkeeper\r\n' "$name" >"$folder/$name"
done
mkdir -p "$folder/Background_Logs" "$folder/Pending/History"
printf 'Run completed\r\n' >"$folder/Background_Logs/14122026_0200.log"
printf '<html></html>' >"$folder/Background_Logs/14122026_0200.html"
printf 'batch' >"$folder/Pending/History/TVL_1001.txt"
printf 'postings of a year' >>"$folder/ACLINK.FDB"
user_data=(ACLINK.FDB aclink.ini alsetup.cfg accmap.cfg taxmap.cfg termsmap.cfg costcentre.lup xmllog.txt
  Background_Logs/14122026_0200.log Background_Logs/14122026_0200.html Pending/History/TVL_1001.txt)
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
"$wine" reg query "$uninstall_key" /v ModifyGroup 2>/dev/null | grep -q 'BOOKS\\Bookkeepers' ||
  fail "the upgrade forgot the group given at the install"
[ ! -e "$drive_c/TarvolaQB" ] || fail "the upgrade went to the default folder instead of the installed one"
check_user_data "upgrade"

echo "Uninstall, keeping the user's data"
run "$folder/uninstall.exe" /S || fail "the uninstaller exited with $?"
for file in tarvolaqb.exe tarvolaqb-rpbroker64.exe uninstall.exe Bill.xtr plugins; do
  [ ! -e "$folder/$file" ] || fail "the uninstaller left $file"
done
check_user_data "uninstall"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start menu entries"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller left its entry"; fi

echo "Install again, uninstall with /REMOVEDATA"
run "$setup2" /S '/D=C:\Books\TarvolaQB' || fail "the installer exited with $?"
check_user_data "a new install over the kept data"
run "$folder/uninstall.exe" /S /REMOVEDATA || fail "the uninstaller exited with $?"
[ ! -e "$folder" ] || fail "/REMOVEDATA left $(ls "$folder")"
[ -d "$drive_c/Books" ] || fail "/REMOVEDATA removed the folder's parent"

echo "Install with the nightly task"
status=0
run "$setup1" /S '/TASKUSER=BOOKS\bookkeeper' /TASKTIME=01:30 '/D=C:\Books\TarvolaQB' || status=$?
[ -f "$folder/tarvolaqb.exe" ] || fail "with /TASKUSER nothing was installed"
case $status in
  0) "$wine" schtasks /Query /TN "Tarvola Reckon link" >/dev/null 2>&1 || fail "exit status 0 but no task" ;;
  2) echo "schtasks could not create the task (Wine's takes only XML): exit status 2, as documented" ;;
  *) fail "the installer exited with $status" ;;
esac
"$wineserver" -w
echo "The installer's mechanics work under Wine"
