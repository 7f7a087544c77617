#!/usr/bin/env bash
# Installs every Debian package the link needs to build, test and run.
# Idempotent and quiet when everything is already there; runs apt-get update
# only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2
  libpugixml-dev jq
  libcurl4-openssl-dev
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
  python3-aiosmtpd chromium xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  wine wine64 wine32:i386
  nsis
  clang libclang-rt-dev clang-format
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Wine's 32-bit half (the 32-bit COM path) comes from the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
