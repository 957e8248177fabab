#!/bin/sh
# Runs a test beside a private PulseAudio server whose only input is a null
# source, so recording works on a machine without a sound card. Without
# PulseAudio the test is told to skip.
if ! command -v pulseaudio >/dev/null 2>&1; then
  ORVANE_SKIP_REASON="pulseaudio is not installed" exec "$@"
fi
HOME="$(mktemp -d)"
XDG_RUNTIME_DIR="$HOME/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export HOME XDG_RUNTIME_DIR
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
  --load="module-native-protocol-unix" --load="module-null-source source_name=orvane_null" \
  --load="module-null-sink" >"$HOME/pulse.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$HOME"' EXIT
i=0
while [ $i -lt 50 ] && [ ! -S "$XDG_RUNTIME_DIR/pulse/native" ]; do sleep 0.1; i=$((i + 1)); done
PULSE_SOURCE=orvane_null "$@"
