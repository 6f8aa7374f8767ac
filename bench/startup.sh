#!/usr/bin/env bash
# Start-up time: process start to the window shown and painted, headless, for
# an empty Qt dialog (at its own small size and at the window's size), the same
# dialog with one label (the fonts set up, as any window with text needs), for
# Orvalis on the bundled data and for Orvalis with 100 definition files. Runs are
# interleaved so load on the machine hits all alike; the median of each is
# reported with its ratio to the empty dialog. Measured offscreen, then, when
# xvfb-run is there, on an X server (the xcb platform, as on a desktop) with one
# session bus for all runs when dbus-run-session is there: without a bus every
# program would launch one of its own while it starts.
# Usage: bench/startup.sh [benchmark build folder] [runs]
set -euo pipefail
build=${1:-build-bench}
runs=${2:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
platform=${ORVALIS_STARTUP_PLATFORM:-offscreen}
if [ "$platform" = offscreen ] && [ -z "${ORVALIS_STARTUP_INNER:-}" ]; then
  ORVALIS_STARTUP_INNER=1 "$0" "$@"
  if command -v xvfb-run >/dev/null; then
    bus=()
    if command -v dbus-run-session >/dev/null; then
      bus=(dbus-run-session --)
    fi
    ORVALIS_STARTUP_INNER=1 ORVALIS_STARTUP_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "${bus[@]}" "$0" "$@"
  fi
  exit 0
fi
orvalis=$build/bin/orvalis
empty=$build/bench/startup_empty_dialog
for program in "$orvalis" "$empty"; do
  if [ ! -x "$program" ]; then
    echo "startup: $program is missing; build it with 'make bench'" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=$platform XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The program reads its data beside itself: one folder per data set.
mkdir -p "$work/bundled" "$work/hundred"
cp "$root"/data/* "$work/bundled/"
cp "$orvalis" "$work/bundled/orvalis"
cp "$root"/data/*.fls "$root"/data/Specials.txt "$work/hundred/" 2>/dev/null || true
sources=("$root"/data/*.fdf)
for i in $(seq -w 1 100); do
  source=${sources[$((10#$i % ${#sources[@]}))]}
  sed "0,/^Name=/ s/^Name=\([^\r]*\)/Name=\1 $i/" "$source" >"$work/hundred/System$i.fdf"
done
cp "$orvalis" "$work/hundred/orvalis"

# One start: prints the milliseconds the program reports.
measure() {
  local start=${EPOCHREALTIME/./}
  ORVALIS_STARTUP_T0_US=$start "$@" 2>/dev/null | sed -n 's/^shown //p'
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

measure "$empty" >/dev/null  # warm the file cache
: >"$work/empty.txt"; : >"$work/sized.txt"; : >"$work/label.txt"; : >"$work/bundled.txt"; : >"$work/hundred.txt"
for _ in $(seq "$runs"); do
  measure "$empty" >>"$work/empty.txt"
  measure "$empty" 820 640 >>"$work/sized.txt"
  measure "$empty" --label >>"$work/label.txt"
  measure "$work/bundled/orvalis" >>"$work/bundled.txt"
  measure "$work/hundred/orvalis" >>"$work/hundred.txt"
done

base=$(median <"$work/empty.txt")
printf 'start-up to window shown, median of %d runs (QT_QPA_PLATFORM=%s)\n' "$runs" "$platform"
for set in empty sized label bundled hundred; do
  case $set in
    empty) label="empty Qt dialog" ;;
    sized) label="empty Qt dialog, 820 x 640" ;;
    label) label="Qt dialog with one label" ;;
    bundled) label="Orvalis, bundled data" ;;
    hundred) label="Orvalis, 100 definition files" ;;
  esac
  value=$(median <"$work/$set.txt")
  printf '  %-30s %7.1f ms  %5.2fx\n' "$label" "$value" "$(awk -v a="$value" -v b="$base" 'BEGIN { print a / b }')"
done
