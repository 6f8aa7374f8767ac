#!/usr/bin/env bash
# The journeys of the shipped window: an X server of their own, a private
# session bus (the accessibility bus is started on it when first asked for),
# and Debian's Python, which has the accessibility bindings.
# The build is also installed into a scratch prefix, for the journey that starts
# the program as a package installs it.
# Usage: run-journeys.sh BUILD [-- unittest arguments]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
[ "${1:-}" = -- ] && shift
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "journeys: $tool is missing; run scripts/install-deps" >&2
    exit 1
  fi
done

work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# -displayfd picks a free display itself, so parallel servers never collide;
# -noreset keeps the server up when the accessibility bus's first client leaves,
# where a reset would refuse the program's first connection.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "journeys: the X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "journeys: cmake --install failed" >&2
  exit 1
fi
installed=$work/prefix/bin/orvalis
display=$(head -n1 "$work/display")
for _ in $(seq 100); do
  [ -S "/tmp/.X11-unix/X$display" ] && break
  sleep 0.05
done
export DISPLAY=:$display
export XDG_RUNTIME_DIR=$work/runtime TZ=UTC LC_ALL=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export ORVALIS_E2E_BUILD=$build ORVALIS_E2E_INSTALLED=$installed
# The bus prints its own start-up chatter; the journeys' report is on stderr too.
dbus-run-session -- /usr/bin/python3 "$here/journeys.py" "$@" 2> >(grep -v -e 'dbus-daemon\[' -e 'SpiRegistry' >&2)
