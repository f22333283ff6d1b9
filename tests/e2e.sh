#!/usr/bin/env bash
# The demo in a real window, driven by real X pointer events: a menu choice,
# a window dragged by its title bar and dropped, folded and opened again, a
# toggle, a mode tab, a drag in the pad, and Esc. Each step waits, bounded,
# until the demo's state report shows its outcome; the last checks pixels
# of what the window showed.
#
#   e2e.sh DEMO_EXE [--inspect]    (under Wine, with DISPLAY set and xdotool at hand)
#
# With --inspect the demo runs with the library's inspector on: its window is
# found by its title, and what it shows changes when the pointer moves. The
# steps after it must come out as they do without it.
set -euo pipefail
demo=$1
inspect=${2:-}
[ -n "${DISPLAY:-}" ] || { echo "e2e: no DISPLAY, skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "e2e: no xdotool, skipped"; exit 77; }

work=$(mktemp -d)
report=$work/report.txt
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
winpath() { winepath -w "$1" 2>/dev/null; }

# The demo is the model script: the checks for script authors watch it and
# must find nothing.
findings=$work/findings.txt
TESMOR_CHECK="$(winpath "$findings")" timeout 150 wine "$demo" $inspect --report "$(winpath "$report")" --shots "$(winpath "$work")" &
pid=$!

fail() {
    echo "e2e: $*"
    [ -f "$report" ] && sed 's/^/  report: /' "$report"
    exit 1
}
# Waits until a line of the report matches the pattern.
wait_for() {
    local seconds=${2:-15} i
    for ((i = 0; i < seconds * 10; i++)); do
        [ -f "$report" ] && grep -qE "^$1\$" "$report" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the demo stopped while waiting for '$1'"
        sleep 0.1
    done
    fail "no '$1' within ${seconds} s"
}

wait_for 'origin -?[0-9]+ -?[0-9]+' 60
read -r _ ox oy < <(grep '^origin' "$report")

# Points are in the demo's screen; a pause lets the frames see each event.
at() { xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 0.15; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.15; }
drag() {
    at "$1" "$2"
    xdotool mousedown 1
    sleep 0.15
    local i
    for i in 1 2 3 4 5 6 7 8; do at $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); done
    xdotool mouseup 1
    sleep 0.15
}

shots=0
shoot() {
    shots=$((shots + 1))
    touch "$work/shot.request"
    wait_for "shots $shots"
}
if [ "$inspect" = --inspect ]; then
    echo "e2e: the inspector's window, by its title"
    found=""
    for ((i = 0; i < 100; i++)); do
        found=$(xdotool search --name '^tesmor inspector$' 2>/dev/null | head -n 1) && [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || fail "no window titled 'tesmor inspector'"
    echo "e2e: its picture changes when the pointer moves"
    at 620 190
    sleep 0.3
    shoot
    cp "$work/inspector.png" "$work/before.png"
    at 300 300
    sleep 0.3
    shoot
    cmp -s "$work/before.png" "$work/inspector.png" && fail "the inspector shows the same picture after the pointer moved"
fi

echo "e2e: choose File/Open"
click 30 8
at 40 46
click 40 46
wait_for 'last File/Open'

echo "e2e: drag the preview window by its title bar and drop it"
drag 250 40 480 40
wait_for 'window 2 400 30 0'

echo "e2e: fold it, and open it again"
click 595 40
wait_for 'window 2 400 30 1'
click 595 40
wait_for 'window 2 400 30 0'

echo "e2e: turn the grid toggle on"
click 40 82
wait_for 'grid 1'

echo "e2e: switch to the anim tab"
click 106 227
wait_for 'mode 2'

echo "e2e: drag in the pad"
drag 400 260 430 250
wait_for 'pad 30 -10'

echo "e2e: what the window shows"
shoot
# The moved window's title bar, and its old place: background again.
shown=$(wine "$demo" --probe "$(winpath "$work/window.png")" 420 36 200 100 | tr -d '\r' | tr '\n' ' ')
[ "$shown" = "00007f 7f7f7f " ] || fail "the window shows '$shown', not '00007f 7f7f7f '"

echo "e2e: Esc quits"
at 620 190
xdotool key Escape
for ((i = 0; i < 150; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not quit the demo"
grep -q '^quit$' "$report" || fail "the demo did not say it quit"
pid=""
if [ -s "$findings" ]; then
    sed 's/^/  finding: /' "$findings"
    fail "the checks found mistakes in the demo"
fi
echo "e2e: passed"
