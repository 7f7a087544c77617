#!/usr/bin/env bash
# Cross-compiles, with MinGW, the Windows programs of the COM path into OUT:
#   tarvolaqb-rpbroker32.exe / 64.exe  the broker that loads the package's
#                                      request processor for the link
#   testrp32.dll / testrp64.dll        the test request processor (a COM server
#                                      that relays to `tarvolaqb-sandbox serve`)
# and checks that the link's own Windows branches (in-process COM, the
# factory) compile. A bitness whose compiler is missing is left out; with
# neither compiler the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/build-com-windows.sh OUT}
mkdir -p "$out"

flags=(-std=c++20 -Wall -Wextra -Werror -O2 -static -Isrc)
broker=(tools/tarvolaqb-rpbroker/main.cpp src/gateway/com/BrokerProtocol.cpp
        src/gateway/com/DispatchOperations.cpp src/gateway/com/DispatchClient.cpp)
testrp=(tests/windows/testrp/TestRequestProcessor.cpp tests/windows/testrp/SandboxRelay.cpp
        src/gateway/com/BrokerProtocol.cpp tests/windows/testrp/TestRequestProcessor.def)

built=0
for bits in 32 64; do
  if [ "$bits" = 32 ]; then target=i686-w64-mingw32; else target=x86_64-w64-mingw32; fi
  command -v "$target-g++" >/dev/null || { echo "no $target-g++: the $bits-bit programs are not built"; continue; }
  # The 32-bit exports are undecorated names in the .def file.
  extra=(); [ "$bits" = 32 ] && extra=(-Wl,--enable-stdcall-fixup)
  "$target-g++" "${flags[@]}" "${broker[@]}" -lole32 -loleaut32 -luuid -o "$out/tarvolaqb-rpbroker$bits.exe"
  "$target-g++" "${flags[@]}" -shared -Itests/windows/testrp "${extra[@]}" "${testrp[@]}" \
    -lole32 -loleaut32 -luuid -lws2_32 -o "$out/testrp$bits.dll"
  built=$((built + 1))
done
[ "$built" -gt 0 ] || { echo "no MinGW cross compiler found" >&2; exit 1; }

# The Qt parts of the Windows branches: checked against this machine's Qt
# headers, which hold the Windows variants too (their dllimport attributes
# warn under MinGW, hence -Wno-attributes).
if command -v x86_64-w64-mingw32-g++ >/dev/null; then
  for source in src/gateway/com/ComRequestProcessor.cpp src/gateway/RequestProcessorFactory.cpp; do
    # shellcheck disable=SC2046
    x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -Wno-attributes -fsyntax-only -DQT_NO_KEYWORDS -Isrc \
      $(pkg-config --cflags Qt6Core) $(pkg-config --cflags pugixml) "$source"
  done
fi
