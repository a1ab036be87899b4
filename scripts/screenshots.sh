#!/bin/sh
# Screenshots of the look at 540 x 960: levels 1, 4, 12, 20, 30 and 37 at their first fight, and
# the four vehicles as they come in. Each picture is docs/screenshots/look-<shot>-<label>.png, so
# a run with the build before a change (--label before) and one after sit side by side.
#
#   scripts/screenshots.sh [--game EXE] [--label NAME] [--out DIR] [--only SHOT]
#
# EXE defaults to build/release/app/railguard; it needs a display (DISPLAY, Xvfb will do).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/app/railguard"
label=after
out="$root/docs/screenshots"
only=""
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --label) label="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --only) only="$2"; shift 2 ;;
        *) echo "usage: scripts/screenshots.sh [--game EXE] [--label NAME] [--out DIR] [--only SHOT]" >&2
           exit 2 ;;
    esac
done
if [ -z "${DISPLAY:-}" ]; then
    echo "screenshots: needs a display (DISPLAY); Xvfb :99 & DISPLAY=:99 will do" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot level condition: play the level with the bot until the condition holds, then half a
# second more, and keep the last frame.
shot() {
    name=$1 level=$2 until=$3
    if [ -n "$only" ] && [ "$only" != "$name" ]; then
        return
    fi
    cat >"$work/$name.json" <<EOF
{ "seed": 1, "level": $level, "steps": [
  { "wait_until": "window:MainUI", "timeout": 20 },
  { "click": "MainUI.start" },
  { "wait_until": "window:PlayUI", "timeout": 20 },
  { "autoplay_until": "$until", "timeout": 150 },
  { "wait": 30 }
] }
EOF
    rm -rf "$work/save"
    if "$game" --script "$work/$name.json" --save-dir "$work/save" --seed 1 \
        --screenshot "$out/look-$name-$label.png" >"$work/$name.log" 2>&1; then
        echo "screenshots: $out/look-$name-$label.png"
    else
        echo "screenshots: $name failed; its log:" >&2
        tail -5 "$work/$name.log" >&2
    fi
}

shot level01 100001 node:1
shot level04 100004 node:1
shot level12 100012 node:1
shot level20 100020 node:1
shot level30 100030 node:1
shot level37 100037 node:1
shot car 100004 units:CarBase:1
shot motorbike 100005 units:MotoBike:1
shot helicopter 100007 units:Helicopter:1
shot balloon 100009 units:Ballon:1
