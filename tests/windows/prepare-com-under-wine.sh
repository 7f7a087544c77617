#!/usr/bin/env bash
# Prepares the COM path under Wine for the tests that run it, once per test
# run: builds the brokers and the test request processors (MinGW), makes a
# Wine prefix in OUT/prefix on the first run (wineboot is slow, so the prefix
# is kept), and registers the test processor there under the package's class
# id, 64-bit and, where this machine runs 32-bit Windows programs, 32-bit.
# Leaves OUT/ready, and OUT/wine64 and OUT/wine32 naming the Wine loaders.
# Skipped (exit 77) where Wine or MinGW is missing.
set -euo pipefail
source_dir=$1
out=$2
rm -f "$out/ready" "$out/wine64" "$out/wine32"

wine64=$(command -v wine64 || true)
[ -z "$wine64" ] && [ -x /usr/lib/wine/wine64 ] && wine64=/usr/lib/wine/wine64
wine=$(command -v wine || true)
if [ -z "$wine64" ] || ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
  echo "Wine or MinGW not found (scripts/install-deps.sh installs them): skipped"
  exit 77
fi

# scripts/test.sh has usually built them into the same folder already.
newest=$(cd "$source_dir" && find scripts/build-com-windows.sh tools/tarvolaqb-rpbroker src/gateway/com \
  tests/windows/testrp -type f -newer "$out/testrp64.dll" 2>/dev/null | head -1 || true)
if [ ! -f "$out/testrp64.dll" ] || [ ! -f "$out/tarvolaqb-rpbroker64.exe" ] || [ -n "$newest" ]; then
  "$source_dir/scripts/build-com-windows.sh" "$out"
fi

export WINEPREFIX="$out/prefix" WINEDEBUG=-all WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  "$wine64" wineboot -i >/dev/null 2>&1 || true
fi
"$wine64" regsvr32 /s "$out/testrp64.dll"
echo "$wine64" >"$out/wine64"

# 32-bit Windows programs need Wine's 32-bit loader, which needs a kernel that
# runs 32-bit Linux programs.
if [ -n "$wine" ] && [ -f "$out/testrp32.dll" ] &&
   "$wine" 'C:\windows\syswow64\regsvr32.exe' /s "$out/testrp32.dll" >/dev/null 2>&1; then
  echo "$wine" >"$out/wine32"
  echo "32-bit test request processor registered"
else
  # The field's case all the same: a class registered in the 32-bit view only
  # (a 32-bit package beside a 64-bit link) changes what the 64-bit route is
  # answered, so the keys are written without running 32-bit code.
  class_key='HKLM\Software\Classes\CLSID\{45F5708E-3B43-4FA8-BE7E-A5F1849214CB}'
  dll_path="Z:$(printf '%s' "$out/testrp32.dll" | tr / '\\')"
  "$wine64" reg add "$class_key" /ve /d "RequestProcessor2 Class" /f /reg:32 >/dev/null 2>&1 || true
  "$wine64" reg add "$class_key\InprocServer32" /ve /d "$dll_path" /f /reg:32 >/dev/null 2>&1 || true
  "$wine64" reg add "$class_key\InprocServer32" /v ThreadingModel /d Apartment /f /reg:32 >/dev/null 2>&1 ||
    true
  echo "32-bit Windows programs do not run on this machine: only the 64-bit COM path is tested," \
    "with the class also registered in the 32-bit view as a 32-bit package would"
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -w
touch "$out/ready"
echo "COM path under Wine ready in $out"
