#!/bin/sh
# Two front desks on a LAN of their own: run by the test as
#   unshare -n -- sh two_desks_netns.sh desk <peer> <cache.json> <work dir>
# so this shell starts in a fresh network namespace (the desk's machine). It
# makes a second one for the other desk's hub, joins them by a veth pair with
# a default route on each side, and sends the real broadcast between them.
# Nothing reaches the host's network, and when the processes end the
# namespaces and the link go with them. Exit 77: the LAN cannot be made here.
set -eu

side=$1 peer=$2 cache=$3 work=$4
desk_ip=10.211.0.1 hub_ip=10.211.0.2

wait_for() {  # wait_for <tries of 50 ms> <command...>
  tries=$1; shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

if [ "$side" = hub ]; then
  # The other machine: wait for its end of the link, then serve.
  ip link set lo up
  wait_for 200 ip link show hubif || exit 77
  ip addr add "$hub_ip/24" dev hubif
  ip link set hubif up
  ip route add default dev hubif
  "$peer" hub "$cache" &
  echo $! >"$work/other_hub.pid"
  wait $! || true
  # The machine stays on the LAN after its hub stopped, until the desk side
  # ends it (its only process: the namespace goes with it).
  exec sleep 30
fi

ip link set lo up
pids=
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done' EXIT

unshare -n -- sh "$0" hub "$peer" "$cache" "$work" >"$work/other_hub.out" 2>&1 &
other=$!
pids="$other"
own_ns=$(readlink /proc/self/ns/net)
other_ns() { [ "$(readlink "/proc/$other/ns/net")" != "$own_ns" ]; }
wait_for 100 other_ns || { echo "no second namespace" >&2; exit 77; }

ip link add deskif type veth peer name hubif netns "$other" || { echo "no veth pair" >&2; exit 77; }
ip addr add "$desk_ip/24" dev deskif
ip link set deskif up
ip route add default dev deskif
wait_for 200 grep -q ready "$work/other_hub.out" || { cat "$work/other_hub.out" >&2; exit 1; }

# This desk runs its own hub too: its answer must not be taken.
"$peer" hub "$cache" >"$work/own_hub.out" 2>&1 &
pids="$pids $!"
wait_for 200 grep -q ready "$work/own_hub.out" || { cat "$work/own_hub.out" >&2; exit 1; }

printf 'with other hub: '
timeout 20 "$peer" desk

other_hub=$(cat "$work/other_hub.pid")
kill "$other_hub"
hub_gone() { ! kill -0 "$other_hub"; }
wait_for 100 hub_gone
printf 'without other hub: '
timeout 20 "$peer" desk
printf 'taking its own hub: '
timeout 20 "$peer" desk --take-own
