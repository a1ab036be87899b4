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

# shot name level steps: start the level, run the steps (JSON, each followed by a comma) and
# keep the last frame.
shot() {
    name=$1 level=$2 steps=$3
    if [ -n "$only" ] && [ "$only" != "$name" ]; then
        return
    fi
    cat >"$work/$name.json" <<EOF
{ "seed": 1, "level": $level, "steps": [
  { "wait_until": "window:MainUI", "timeout": 20 },
  { "click": "MainUI.start" },
  { "wait_until": "window:PlayUI", "timeout": 20 },
  $steps
  { "wait": 1 }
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

# The levels two seconds into their first fight, the bot playing; each vehicle in view: the car
# as its squad gets out, the bike as it rides in, the helicopter and the balloon with the view
# dragged up to them (they fly above the posts).
fight='{ "autoplay_until": "node:0", "timeout": 150 }, { "wait": 120 },'
look_up='{ "press": [540, 1200] }, { "move": [0, 50] }, { "wait": 1 }, { "move": [0, 50] }, { "wait": 1 },
  { "move": [0, 50] }, { "wait": 1 }, { "move": [0, 50] }, { "wait": 1 }, { "move": [0, 50] },
  { "wait": 1 }, { "move": [0, 50] }, { "wait": 1 }, { "release": true }, { "wait": 20 },'
shot level01 100001 "$fight"
shot level04 100004 "$fight"
shot level12 100012 "$fight"
shot level20 100020 "$fight"
shot level30 100030 "$fight"
shot level37 100037 "$fight"
shot car 100004 '{ "autoplay_until": "units:CarBase:1", "timeout": 120 }, { "wait_until": "units:CarBase:0", "timeout": 60 },'
shot motorbike 100005 '{ "autoplay_until": "units:MotoBike:1", "timeout": 300 }, { "wait_seconds": 2 },'
shot helicopter 100007 "{ \"autoplay_until\": \"units:Helicopter:1\", \"timeout\": 300 }, { \"wait_seconds\": 9 }, $look_up"
shot balloon 100009 "{ \"autoplay_until\": \"units:Ballon:1\", \"timeout\": 300 }, { \"wait_seconds\": 8 }, $look_up"
