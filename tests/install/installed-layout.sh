#!/usr/bin/env bash
# The installed layout, as a user gets it: installs the build into a scratch
# prefix, validates the desktop entry, metadata, MIME types and manual pages,
# then starts the installed programs on an empty home and checks that the data
# folder is filled once and never overwritten.
# Usage: installed-layout.sh BUILD_DIR DATA_DIR APP_ID
# Exit status 77 (skipped) only when a validating tool is not installed.
set -uo pipefail
build=$1
data=$2
app_id=$3

for tool in desktop-file-validate appstreamcli update-mime-database groff; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAILED: cmake --install"
  exit 1
fi

# --- what is installed where
share=$prefix/share
for file in bin/orvalis bin/orvalis-cli \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/mime/packages/$app_id.xml" share/man/man1/orvalis.1 share/man/man1/orvalis-cli.1; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif ! head -c 24 "$icon" | od -An -tx1 | tr -d ' \n' |
    grep -q "^89504e470d0a1a0a.\{16\}$(printf '%08x%08x' "$size" "$size")$"; then
    fail "the ${size}x${size} icon is not a ${size}x${size} PNG"
  fi
done
# Every bundled file, whatever its kind, and nothing else.
if ! diff -r "$data" "$share/orvalis" >"$work/data.diff"; then
  cat "$work/data.diff"
  fail "share/orvalis differs from data/"
fi

# --- validators
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -q '^Exec=orvalis %F$' "$share/applications/$app_id.desktop" ||
  fail "the desktop entry does not hand the files it is given to orvalis"
if ! appstreamcli validate --no-net --pedantic "$share/metainfo/$app_id.metainfo.xml" \
  >"$work/appstream.log" 2>&1; then
  cat "$work/appstream.log"
  fail "appstreamcli validate"
fi
grep -q '<image[^>]*>https://[^<]*/docs/ships-page.png</image>' \
  "$share/metainfo/$app_id.metainfo.xml" || fail "the metadata has no screenshot of the Ships page"
# update-mime-database rejects a malformed package; the built glob list shows
# which type each file name gets.
if ! XDG_DATA_DIRS=$share update-mime-database "$share/mime" >"$work/mime.log" 2>&1 ||
  [ -s "$work/mime.log" ]; then
  cat "$work/mime.log"
  fail "update-mime-database"
fi
for glob in osf:application/x-orvalis-ship ofr:application/x-orvalis-roster \
  fdf:application/x-orvalis-points-system; do
  grep -qx "${glob#*:}:\*\.${glob%%:*}" "$share/mime/globs" || fail "*.${glob%%:*} is not ${glob#*:}"
  grep -q "${glob#*:}" "$share/applications/$app_id.desktop" ||
    fail "the desktop entry does not open ${glob#*:}"
done
for page in orvalis orvalis-cli; do
  if [ -n "$(groff -man -z -ww "$share/man/man1/$page.1" 2>&1)" ]; then
    groff -man -z -ww "$share/man/man1/$page.1"
    fail "the manual page $page.1 has warnings"
  fi
done

# --- the installed programs on an empty home
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
run() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C TZ=UTC \
    QT_QPA_PLATFORM=offscreen "$@"
}
datafolder=$home/.local/share/Orvalis
# The start-up probe closes the window once it is painted and says so.
start_window() {
  run ORVALIS_STARTUP_T0_US="${EPOCHREALTIME/./}" timeout 60 "$prefix/bin/orvalis" \
    >"$work/window.out" 2>"$work/window.err"
  local status=$?
  if [ $status -ne 0 ] || ! grep -q '^shown ' "$work/window.out"; then
    cat "$work/window.out" "$work/window.err"
    fail "$1: the window did not come up (exit status $status)"
  fi
}

start_window "first start"
if ! diff -r "$data" "$datafolder" >"$work/filled.diff"; then
  cat "$work/filled.diff"
  fail "the first start did not fill $datafolder with the bundled files"
fi
[ "$(stat -c %a "$datafolder")" = 700 ] || fail "the data folder is not the user's alone"

# What the player changed or removed stays as it is.
printf 'Mine,Boarding party,5\r\n' >"$datafolder/Specials.txt"
printf '; my own house rules\r\n' >>"$datafolder/Concord.fdf"
cp "$datafolder/Concord.fdf" "$work/Concord.fdf"
rm "$datafolder/Cinderwake.osf"
touch -d '2020-01-01 00:00' "$datafolder"/*
find "$datafolder" -type f -printf '%P %T@ %s\n' | sort >"$work/before"
start_window "second start"
find "$datafolder" -type f -printf '%P %T@ %s\n' | sort >"$work/after"
if ! diff "$work/before" "$work/after"; then
  fail "the second start changed the data folder"
fi
cmp -s "$datafolder/Concord.fdf" "$work/Concord.fdf" || fail "the second start replaced Concord.fdf"

# orvalis-cli reads the same data folder; a file name is taken as given.
(cd "$datafolder" && run "$prefix/bin/orvalis-cli" price Swiftwater.osf 'Nightfall Sovereign.osf') \
  >"$work/price.out" 2>&1
printf '35\tSwiftwater.osf\n290\tNightfall Sovereign.osf\n' | diff - "$work/price.out" ||
  fail "the installed orvalis-cli does not price the bundled ships from the data folder"

# A first start of orvalis-cli fills the data folder too; XDG_DATA_HOME moves it.
run XDG_DATA_HOME="$work/xdg" "$prefix/bin/orvalis-cli" systems >"$work/systems.out" 2>&1
grep -q '^\* Tidewake Concord' "$work/systems.out" || {
  cat "$work/systems.out"
  fail "orvalis-cli systems on a first start"
}
diff -rq "$data" "$work/xdg/Orvalis" >/dev/null || fail "orvalis-cli did not fill \$XDG_DATA_HOME/Orvalis"
# --dir still wins and creates nothing.
mkdir -p "$work/given" "$work/nohome"
cp "$data/Meridian.fdf" "$work/given/"
env -i PATH=/usr/bin:/bin HOME="$work/nohome" LC_ALL=C "$prefix/bin/orvalis-cli" \
  --dir "$work/given" systems >"$work/given.out" 2>&1
grep -q '^\* Ashen Meridian' "$work/given.out" || fail "--dir was not read"
[ ! -e "$work/nohome/.local/share/Orvalis" ] || fail "--dir still created a data folder"
# A data folder that cannot be made: said so, and the bundled files are read.
: >"$work/blocked"
run XDG_DATA_HOME="$work/blocked" "$prefix/bin/orvalis-cli" price "$data/Swiftwater.osf" \
  >"$work/blocked.out" 2>"$work/blocked.err"
grep -q "could not create its data folder $work/blocked/Orvalis: Not a directory" \
  "$work/blocked.err" || {
  cat "$work/blocked.err"
  fail "no message for a data folder that cannot be made"
}
grep -q "^35	" "$work/blocked.out" || fail "the bundled files were not read instead"

if [ $failures -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "installed layout: all checks passed"
