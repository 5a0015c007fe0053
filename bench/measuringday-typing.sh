#!/bin/bash
# How long a test day takes at the keyboard: a squad of 40 (U15) measured and
# stored through the Messtag grid, typed by xdotool at a fixed, human-like
# rate on an X server of its own (Xvfb with openbox), with the keyboard
# alone. Prints the keys typed and the seconds from Ctrl+M to the record file
# written, and checks that the file then holds 40 new records.
#
#   bench/measuringday-typing.sh [BUILD_BIN_DIR] [MILLISECONDS_PER_KEY]
#
# Needs Xvfb, openbox, xdotool and a built tolvanix and tolvanix-cli.
set -euo pipefail

bin=$(realpath "${1:-build-ci/bin}")
delay=${2:-150}
athletes=40
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp "$bin/tolvanix" "$bin/tolvanix-cli" "$work/"
printf '[Organisation]\nKader = U13, U15, U17\n' > "$work/organisation.ini"
records="$work/Datenbank_Tolvanix.csv"

# The squad's September measurements, stored the way a coach stores them
# (UTF-8 with a byte-order mark, as a spreadsheet saves it).
{
    printf '\xEF\xBB\xBF'
    echo "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;stehend;sitzend;Masse"
    for i in $(seq 1 $athletes); do
        sex=$([ $((i % 2)) -eq 0 ] && echo weiblich || echo männlich)
        printf '14.09.2026;09:30;%s;Spieler%02d;Vorname%02d;%02d.%02d.2011;U15;Fußball;Herbst;%d,%d;%d,%d;%d,%d\n' \
            "$sex" "$i" "$i" $((1 + i % 28)) $((1 + i % 12)) $((145 + i % 15)) $((i % 10)) \
            $((74 + i % 8)) $((i % 10)) $((36 + i % 9)) $((i % 10))
    done
} > "$work/september.csv"
"$work/tolvanix-cli" records import "$records" "$work/september.csv" --yes > /dev/null

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox > /dev/null 2>&1 &
wm=$!
(cd "$work" && QT_QPA_PLATFORM=xcb ./tolvanix > /dev/null 2>&1) &
app=$!

keys=0
press() { xdotool key --delay "$delay" "$@"; keys=$((keys + $#)); }
type_text() { xdotool type --delay "$delay" "$1"; keys=$((keys + ${#1})); }
window() {
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [ -n "$id" ] && echo "$id" && return
        sleep 0.1
    done
    echo "no window $1" >&2
    exit 1
}

xdotool windowactivate --sync "$(window '^Tolvanix 3\.4$')"
before=$(md5sum < "$records")
start=$(date +%s.%N)
press ctrl+m
window '^Messtag$' > /dev/null
press Down Tab
type_text 14.12.2026
press Tab
type_text 09:30
press Tab Return
window '^Import: Messtag U15' > /dev/null
for i in $(seq 1 $athletes); do
    for value in "$((146 + i % 15)),$((i % 10))" "$((75 + i % 8)),$((i % 10))" "$((37 + i % 9)),$((i % 10))"; do
        type_text "$value"
        press Return
    done
done
press space # "Berechnung"
window '^Information$' > /dev/null
press Escape # no result file
sleep 0.3
press space # "In Datenbank übernehmen"
window '^Information$' > /dev/null
press Return # "Ja"
while [ "$(md5sum < "$records")" = "$before" ]; do sleep 0.05; done
end=$(date +%s.%N)

stored=$("$work/tolvanix-cli" records check "$records" | sed -n 's/^Datensätze: //p')
echo "athletes: $athletes"
echo "keys typed: $keys (one every $delay ms)"
echo "seconds from Ctrl+M to the record file written: $(echo "$end - $start" | bc)"
echo "records in the file: $stored (expected $((2 * athletes)))"
[ "$stored" = $((2 * athletes)) ]
