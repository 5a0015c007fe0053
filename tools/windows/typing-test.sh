#!/usr/bin/env bash
# typing-test.sh BIN: the Windows program typed into under Wine as a user
# types, on an X server of its own (Xvfb) under a window manager (openbox):
# Schnellstart, the boy example field by field with Tab, Return for
# "Auswertung", Return for "Ja" in the storing question. The record file it
# stores must equal, byte for byte, the one the Linux build's typing test
# expects (tests/fixtures/typing/boy-example-stored.csv).
#
# Exit 0 when equal, 1 when not or when a window did not appear; the
# screen at the failure is kept as typing-test-failure.png in BIN.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bin=$(cd "${1:?usage: typing-test.sh BIN}" && pwd)
expected=$repo/tests/fixtures/typing/boy-example-stored.csv

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINEPREFIX=${WINEPREFIX:-$HOME/.cache/tolvanix/wine64} /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "typing-test: $*" >&2
  import -window root "$bin/typing-test-failure.png" 2>/dev/null || true
  exit 1
}

. "$here/x-session.sh"
start_x_session

# A folder of its own: the program and its empty record file beside it.
mkdir "$work/app"
cp "$bin/tolvanix.exe" "$bin/Datenbank_Tolvanix.csv" "$work/app/"
(cd "$work/app" && exec "$here/wine-run" ./tolvanix.exe >/dev/null 2>&1) &
pids+=($!)

wait_for_window() {
  local name=$1 id=""
  for _ in $(seq 1 120); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && break
    sleep 0.5
  done
  echo "$id"
}

main=$(wait_for_window '^Tolvanix 3\.4$')
[ -n "$main" ] || fail "the main window did not appear"
sleep 2 # Wine draws the window after it maps it
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool windowfocus --sync "$main"
# Where the window's inside is on the screen (xdotool's geometry counts the
# window manager's frame twice).
info=$(xwininfo -id "$main")
X=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
HEIGHT=$(awk '/Height:/ { print $2 }' <<<"$info")
# The panel lies 5,4 inside the client area, which is 650 high under the
# menu bar; "Schnellstart" at 55,29 in it, 154 by 33.
xdotool mousemove --sync $((X + 5 + 55 + 77)) $((Y + HEIGHT - 650 + 4 + 29 + 16)) click 1
sleep 2

# Wine loses keys typed faster than this.
write() { xdotool type --delay 150 "$1" && sleep 0.5; }
key() { xdotool key --delay 150 "$1" && sleep 0.5; }
write Muster && key Tab
write Max && key Tab
write 15.03.2003 && key Tab
key Tab && key Tab # "männlich" and "ohne" as they are
write Schwimmen && key Tab
write "Knie links" && key Tab
write 15.03.2016 && key Tab
write 10:30 && key Tab
write 50,0 && key Tab
write 80,0 && key Tab
write 160,0
key Return # "Auswertung", the default button

question=$(wait_for_window '^Frage$')
[ -n "$question" ] || fail "the storing question did not appear"
xdotool windowfocus --sync "$question"
key Return # "Ja"

for _ in $(seq 1 40); do
  cmp -s "$work/app/Datenbank_Tolvanix.csv" "$bin/Datenbank_Tolvanix.csv" || break
  sleep 0.5
done
sleep 1 # the replacement is one step; a moment more for Wine's file cache
if ! cmp "$work/app/Datenbank_Tolvanix.csv" "$expected"; then
  fail "the stored record file differs from $expected"
fi
echo "typing-test: the boy example typed into tolvanix.exe under Wine is stored byte for byte as on Linux."
