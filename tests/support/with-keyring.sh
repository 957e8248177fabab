#!/bin/sh
# Runs a test inside a private D-Bus session with an unlocked keyring and a
# private home, so the real secure storage can be exercised. Without the
# tools the test is told to skip, naming what is missing.
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    ORVANE_SKIP_REASON="$tool is not installed" exec "$@"
  fi
done
HOME="$(mktemp -d)"
XDG_RUNTIME_DIR="$HOME/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export HOME XDG_RUNTIME_DIR
trap 'rm -rf "$HOME"' EXIT
dbus-run-session -- sh -c '
  printf "orvane-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  exec "$@"' sh "$@"
