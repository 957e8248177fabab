#!/bin/sh
# run-e2e.sh CASE PROGRAM SERVICE: one end-to-end case of drive.py. It runs in
# a network namespace of its own where the machine allows one (so that
# 127.0.0.1:8000 is the test's alone, whatever else runs, and the program
# sees a network that leads nowhere), inside a private
# session bus with an unlocked keyring and a private home. Exit 77 skips, with
# the reason on the output.
here="$(cd "$(dirname "$0")" && pwd)"
case_name=$1 program=$2 service=$3

python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then python=$candidate; break; fi
done
if [ -z "$python" ]; then
  echo "SKIP: python3-pyatspi (AT-SPI for Python) is not installed; scripts/setup installs it"
  exit 77
fi
if [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
  echo "SKIP: at-spi2-core (the accessibility bus) is not installed; scripts/setup installs it"
  exit 77
fi

set -- "$here/../support/with-keyring.sh" "$python" "$here/drive.py" "$case_name" \
  --program "$program" --service "$service"
if [ "${ORVANE_E2E_NAMESPACE:-}" != own ] && command -v ip >/dev/null 2>&1 \
   && unshare -n true >/dev/null 2>&1; then
  # A veth pair of its own with a default route: the program sees a network
  # (so it works online, as at a clinic), and nothing it sends leaves the
  # namespace. Without veth the namespace has loopback only (offline).
  exec unshare -n -- env ORVANE_E2E_NAMESPACE=own sh -c '
    ip link set lo up || exit 1
    if ip link add orvane0 type veth peer name orvane1 2>/dev/null; then
      ip link set orvane1 up && ip link set orvane0 up &&
      ip addr add 10.77.0.1/24 dev orvane0 && ip route add default via 10.77.0.2 dev orvane0
    fi
    exec "$@"' sh "$@"
fi
exec "$@"
