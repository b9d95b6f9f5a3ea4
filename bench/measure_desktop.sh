#!/usr/bin/env bash
# Measures the program as a user runs it, on a private X display: time from
# start to the board on screen, idle CPU with the board and two look-up windows
# open, and memory (resident, proportional, private dirty). Needs xvfb, openbox and xdotool
# (apt-get install xdotool). Usage: bench/measure_desktop.sh [build dir] [idle seconds]
set -euo pipefail
build=${1:-build}
idle=${2:-60}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

start=$(date +%s%N)
"$build/bin/pelinart" &
app=$!
board=
until [ -n "$board" ]; do # polled every few milliseconds (xdotool's own --sync waits 0.5 s)
    board=$(xdotool search --onlyvisible --name '^Pelinart$' 2>/dev/null | head -1 || true)
    [ -n "$board" ] || sleep 0.005
done
shown=$(date +%s%N)
echo "start-up to the board on screen: $(( (shown - start) / 1000000 )) ms"

# Viet-to-Han from the board, a syllable, then Alt+T on a slot: the stroke
# window stays open (modeless); then the Han-to-Viet window from the board.
xdotool mousemove --window "$board" 55 30 click 1
sleep 1
xdotool type --delay 50 nam
xdotool key Tab Tab
xdotool key alt+t
sleep 1
xdotool mousemove --window "$board" 55 75 click 1
sleep 1
xdotool type --delay 50 "2"
sleep 1
echo "windows on screen: $(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)"

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
before=$(cpu)
sleep "$idle"
after=$(cpu)
echo "idle CPU over ${idle} s: $(( after - before )) ticks of 1/${ticks} s = $(awk -v t=$((after - before)) -v hz="$ticks" -v s="$idle" 'BEGIN{printf "%.3f", 100*t/hz/s}') % of one core"
echo "resident memory: $(awk '/VmRSS/{print $2, $3}' "/proc/$app/status")"
echo "proportional memory: $(awk '/^Pss:/{print $2, $3}' "/proc/$app/smaps_rollup")," \
    "private dirty: $(awk '/^Private_Dirty:/{print $2, $3}' "/proc/$app/smaps_rollup")"
