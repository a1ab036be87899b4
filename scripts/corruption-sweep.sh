#!/usr/bin/env bash
# Breaks each content file in a dozen ways, one at a time, in a copy of content/, and runs the
# level checker and the game (headless, a few frames, under a time limit) on each copy. Not part
# of ./run-tests: a full sweep runs the game thousands of times.
#   scripts/corruption-sweep.sh [EVERY_NTH_FILE [FRAMES]]
# Counts, per run:
#   abort   - the game ended on a signal (a crash or an abort) instead of exit 0 or 2
#   hang    - the game did not end within its time limit
#   in play - the start-up check let the broken copy through (exit 0) while the level checker
#             found a problem in it: an error the player would meet only in play
#   refused - the game stopped at start-up with exit 2, naming the file
#   passed  - the corruption left valid content (the checker and the game both accept it)
# Exits 1 when any run aborted, hung or found an error only in play.
set -u
cd "$(dirname "$0")/.."
every=${1:-1}
frames=${2:-30}
bin=build/release/app/railguard
check=build/release/tools/levelcheck
if [ ! -x "$bin" ] || [ ! -x "$check" ]; then
  echo "corruption-sweep: build the release preset first (./run-tests or cmake --build build/release)"
  exit 2
fi
work=$(mktemp -d /tmp/railguard-sweep-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

# The ways a file is broken: each takes the file and rewrites it in place.
corruptions=(empty garbage truncate unclosed kind_gone kind_wrong number_string number_negative
             number_huge string_number null_values nested_deep)
corrupt() {
  local how=$1 file=$2
  case $how in
    empty) : > "$file" ;;
    garbage) echo 'garbage' > "$file" ;;
    truncate) head -c "$(( $(wc -c < "$file") / 2 ))" "$file" > "$file.cut" && mv "$file.cut" "$file" ;;
    unclosed) sed -i '$ d' "$file" ;;
    kind_gone) sed -i '0,/"kind": *"[^"]*", */s///' "$file" ;;
    kind_wrong) sed -i '0,/"kind": *"[^"]*"/s//"kind": "tree"/' "$file" ;;
    number_string) sed -i -E '0,/: (-?[0-9]+(\.[0-9]+)?)/s//: "\1"/' "$file" ;;
    number_negative) sed -i -E 's/: ([0-9]+(\.[0-9]+)?)([,}\n ]|$)/: -1e9\3/g' "$file" ;;
    number_huge) sed -i -E 's/: ([0-9]+(\.[0-9]+)?)([,}\n ]|$)/: 1.8e19\3/g' "$file" ;;
    string_number) sed -i -E '0,/: "[^"]*"/s//: 7/2' "$file" ;;
    null_values) sed -i -E 's/: "[^"]*"/: null/g' "$file" ;;
    nested_deep) { printf '%0.s[' $(seq 5000); printf '%0.s]' $(seq 5000); } > "$file" ;;
  esac
}

aborts=0 hangs=0 inplay=0 refused=0 passed=0 runs=0
mapfile -t files < <(cd content && find . -name '*.json' | sed 's|^\./||' | sort | awk -v n="$every" 'NR % n == 1 || n == 1')
for file in "${files[@]}"; do
  for how in "${corruptions[@]}"; do
    rm -rf "$work/content" "$work/save"
    cp -r content "$work/content"
    corrupt "$how" "$work/content/$file"
    cmp -s "content/$file" "$work/content/$file" && continue  # nothing to break this way
    runs=$((runs + 1))
    "$check" --content "$work/content" > "$work/check.txt" 2>&1
    checked=$?
    timeout 120 "$bin" --headless --frames "$frames" --seed 1 --content "$work/content" \
      --save-dir "$work/save" > "$work/run.txt" 2>&1
    code=$?
    if [ "$code" -eq 124 ]; then
      hangs=$((hangs + 1)); echo "hang: $file $how"
    elif [ "$code" -gt 2 ]; then
      aborts=$((aborts + 1)); echo "abort ($code): $file $how"; tail -2 "$work/run.txt"
    elif [ "$code" -eq 0 ] && [ "$checked" -ne 0 ]; then
      inplay=$((inplay + 1)); echo "in play: $file $how"; head -2 "$work/check.txt"
    elif [ "$code" -eq 2 ]; then
      refused=$((refused + 1))
    elif [ "$code" -eq 1 ]; then
      aborts=$((aborts + 1)); echo "failed (1): $file $how"; tail -2 "$work/run.txt"
    else
      passed=$((passed + 1))
    fi
  done
done
echo "corruption-sweep: ${#files[@]} files, $runs runs: $aborts aborts, $hangs hangs," \
     "$inplay errors only in play, $refused refused at start-up, $passed still valid"
[ $((aborts + hangs + inplay)) -eq 0 ]
