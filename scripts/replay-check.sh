#!/usr/bin/env bash
# Records one try of each of ten levels across the campaign on two seeds with the bot, headless,
# plays each file back, and compares the game's snapshot at the try's result in the two runs (all
# of it but the log lines). Prints one line per try and exits 1 if any differs.
#   scripts/replay-check.sh [BUILD_DIR]     (default build/release)
# Later levels need upgrades: every run starts from a save with each weapon at level 12.
set -u
cd "$(dirname "$0")/.."
game=${1:-build/release}/app/railguard
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for seed in 1 2; do
  for level in 100001 100004 100007 100010 100014 100018 100022 100026 100030 100037; do
    dir=$work/$seed-$level
    mkdir -p "$dir/save"
    echo '{"LevelProgress": 100037, "coin_count": 0, "Weapon_JiaTeLin": 12, "Weapon_RPG": 12,
           "Weapon_BuQiang": 12}' > "$dir/save/save.json"
    "$game" --headless --autoplay --levels 1 --level "$level" --seed "$seed" \
      --save-dir "$dir/save" --try-snapshots "$dir/played.jsonl" > "$dir/played.log" 2>&1
    file=$(ls "$dir/save/replays/"*.rgreplay 2>/dev/null | tail -1)
    if [ -z "$file" ]; then
      echo "seed $seed level $level: no replay written"; status=1; continue
    fi
    "$game" --headless --replay "$file" --try-snapshots "$dir/replayed.jsonl" > "$dir/replayed.log" 2>&1
    code=$?
    verdict=$(python3 - "$dir/played.jsonl" "$dir/replayed.jsonl" <<'PY'
import json, sys
def last(path):
    lines = open(path).read().splitlines()
    shot = json.loads(lines[-1]) if lines else {}
    shot.pop("log", None)
    return shot
a, b = last(sys.argv[1]), last(sys.argv[2])
print("identical" if a and a == b else "DIFFERENT: " + ", ".join(sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))))
PY
)
    line=$(grep -E '^level [0-9]+ (won|lost)' "$dir/replayed.log" | tail -1)
    printf 'seed %s level %s: %s, %s bytes, replay exit %s: %s\n' "$seed" "$level" "$verdict" \
      "$(stat -c %s "$file")" "$code" "$line"
    [ "$verdict" = identical ] && [ "$code" = 0 ] || status=1
  done
done
exit $status
