#!/bin/sh
# Runs a command against a Secret Service of its own: gnome-keyring-daemon on
# a private session bus, its keyring in a scratch home that is thrown away
# afterwards. Exit status 77 (skipped) where the tools are missing.
set -eu
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done
if ! /sbin/ldconfig -p 2>/dev/null | grep -q 'libsecret-1\.so\.0'; then
  echo "libsecret-1-0 is not installed (scripts/install-deps.sh)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/data" \
  XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
# The daemon creates and unlocks the login keyring with this password and
# serves the Secret Service until the bus ends with the command.
dbus-run-session -- sh -c 'echo keyring-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null &&
  exec "$@"' sh "$@"
