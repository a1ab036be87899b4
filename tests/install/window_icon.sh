#!/usr/bin/env bash
# The game's window carries its 64-pixel icon from the start.   window_icon.sh RAILGUARD
set -u
game=$1
[ -n "${DISPLAY:-}" ] || { echo "needs a display (./run-tests starts one)"; exit 1; }
work=$(mktemp -d)
"$game" --frames 600 --seed 1 --save-dir "$work/save" 2>/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  # Windows of this process only: another copy of the game may be open on the same display.
  for id in $(xwininfo -root -tree | awk '/"railguard": \("railguard"/ {print $1}'); do
    [ "$(xprop -id "$id" _NET_WM_PID | awk '{print $3}')" = "$pid" ] || continue
    seen=yes
    xprop -id "$id" _NET_WM_ICON | head -n 1 | grep -q 'Icon (64 x 64)' && exit 0
  done
  sleep 0.1
done
[ -n "${seen:-}" ] && echo "FAIL: the window has no 64 x 64 icon" >&2 ||
  echo "FAIL: no railguard window appeared" >&2
exit 1
