#!/usr/bin/env bash
# Peak resident memory over a headless campaign, read as each level's result line comes: the
# figure after level 1 against the figure at the end shows what the levels leave behind (the
# target: at most 5 MB). Runs the bot on a fresh save (seed 1 unless given), after one untimed
# run of the same levels that leaves the content check's verdict and every level's navigation
# mesh in the cache folder, as on a player's machine after the first play. Two builds measured
# one after the other need cache folders of their own (XDG_CACHE_HOME): the folder's byte budget
# holds one build's meshes, and each build's push out the other's.
#   bench/campaign_memory.sh [EXECUTABLE [SEED [LEVELS]]]
set -eu
exe=${1:-"$(dirname "$0")/../build/release/app/railguard"}
seed=${2:-1}
levels=${3:-37}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
"$exe" --headless --autoplay --levels "$levels" --seed "$seed" --save-dir "$save" >/dev/null 2>&1
rm -rf "${save:?}"/*
coproc GAME { exec "$exe" --headless --autoplay --levels "$levels" --seed "$seed" --save-dir "$save" 2>/dev/null; }
pid=$GAME_PID
first=""
last=""
while IFS= read -r line <&"${GAME[0]}"; do
  case "$line" in
    level\ *)
      hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
      [ -n "$hwm" ] || continue
      [ -n "$first" ] || first=$hwm
      last=$hwm
      awk -v l="$line" -v k="$hwm" 'BEGIN { printf "%s | peak %.1f MB\n", l, k / 1024 }'
      ;;
  esac
done
wait "$pid" || true
awk -v a="$first" -v b="$last" 'BEGIN {
  printf "peak after level 1: %.1f MB, at the last level line: %.1f MB, growth %.1f MB\n",
    a / 1024, b / 1024, (b - a) / 1024 }'
