#!/usr/bin/env bash
# Breaks each content file in a dozen ways, one at a time, in a copy of content/, and runs the
# level checker and the game on each copy: the bot plays one level (the one the file belongs to,
# else the first) headless under a time limit. Not part of ./run-tests: a full sweep runs the
# game thousands of times.
#   scripts/corruption-sweep.sh [EVERY_NTH_FILE]
# RG_SWEEP_JOBS (default 4) runs are made at once; RG_SWEEP_TIMEOUT (default 90) seconds is the
# time limit of one run; RG_SWEEP_FILES (an extended regular expression) keeps only the files it
# matches and RG_SWEEP_WAYS (a list) only those ways of breaking them; RG_SWEEP_GAME and RG_SWEEP_CHECKER name the game and the level checker
# to run (default: the release build's), so an installed copy can be swept while the tree is
# rebuilt. Counts, per run:
#   abort   - the game ended on a signal (a crash or an abort), or with exit 1, instead of 0 or 2;
#             or the level checker ended on a signal
#   hang    - the game did not end within its time limit
#   in play - the start-up check let the broken copy through (exit 0) and then the game logged an
#             error, or the level checker found a problem in it: an error met only in play
#   differ  - the game refused the copy at start-up and the level checker passed it (the checker
#             is run on every copy the game plays, and on one in eight of those it refuses)
#   refused - the game stopped at start-up with exit 2, naming the file, and so did the checker
#   passed  - the corruption left valid content (the checker and the game both accept it)
# Exits 1 when any run aborted, hung, found an error only in play or the checks differed.
set -u
cd "$(dirname "$0")/.."
every=${1:-1}
jobs=${RG_SWEEP_JOBS:-4}
limit=${RG_SWEEP_TIMEOUT:-90}
bin=${RG_SWEEP_GAME:-$PWD/build/release/app/railguard}
check=${RG_SWEEP_CHECKER:-$PWD/build/release/tools/levelcheck}
if [ ! -x "$bin" ] || [ ! -x "$check" ]; then
  echo "corruption-sweep: build the release preset first (./run-tests or cmake --build build/release)"
  exit 2
fi
work=$(mktemp -d /tmp/railguard-sweep-XXXXXX)
trap 'rm -rf "$work"' EXIT
export work bin check limit
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

# The ways a file is broken: each takes the file and rewrites it in place.
# The ways that leave the file readable JSON, which test the checks rather than the parser, come
# first.
corruptions=(number_negative number_huge null_values string_number number_string kind_gone
             kind_wrong truncate unclosed empty garbage nested_deep)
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

# The level a file is met in: its own for a level's scene or record, else the first level whose
# scene names it, else the first level.
level_of() {
  local file=$1 path=${1%.json} scene id
  case $file in
    LevelData/*) echo "${path#LevelData/}"; return ;;
    Scenes/*) scene=${path#Scenes/} ;;
    *) scene=$(grep -l -F "\"$path\"" content/Scenes/Level*.json 2>/dev/null | sort | head -1)
       scene=$(basename "${scene:-none}" .json) ;;
  esac
  id=$(grep -l -F "\"sceneName\": \"$scene\"" content/LevelData/*.json 2>/dev/null | head -1)
  basename "${id:-100001}" .json
}

# One run: break `file` the way `how` in a fresh copy, check it and play it; prints one line,
# "<outcome> <file> <how>" and, for a fault, what the runs said.
sweep_one() {
  local file=$1 how=$2 level=$3 dir
  dir=$(mktemp -d "$work/run-XXXXXX")
  cp -r content "$dir/content"
  corrupt "$how" "$dir/content/$file"
  if cmp -s "content/$file" "$dir/content/$file"; then
    rm -rf "$dir"
    return  # nothing to break this way
  fi
  timeout "$limit" "$bin" --headless --autoplay --levels 1 --level "$level" --seed 1 \
    --content "$dir/content" --save-dir "$dir/save" > "$dir/run.txt" 2>&1
  local code=$?
  # The checker runs the game's own start-up check: where the game refused the copy, it is
  # asked only every eighth run, to see that the two still agree; where the game played, always.
  local checked=2
  : > "$dir/check.txt"
  if [ "$code" -ne 2 ] || [ $((RANDOM % 8)) -eq 0 ]; then
    "$check" --content "$dir/content" > "$dir/check.txt" 2>&1
    checked=$?
  fi
  local outcome
  if [ "$code" -eq 124 ]; then
    outcome=hang
  elif [ "$code" -eq 1 ] || [ "$code" -gt 2 ]; then
    outcome="abort($code)"
  elif [ "$checked" -gt 2 ]; then
    outcome="abort(checker $checked)"
  elif [ "$code" -eq 0 ] && { [ "$checked" -ne 0 ] || grep -q -E '\[(error|critical)\]' "$dir/run.txt"; }; then
    outcome=inplay
  elif [ "$code" -eq 2 ] && [ "$checked" -eq 0 ]; then
    outcome=differ
  elif [ "$code" -eq 2 ]; then
    outcome=refused
  else
    outcome=passed
  fi
  echo "$outcome $file $how"
  case $outcome in
    refused | passed) ;;
    *) grep -v '\[info\]' "$dir/run.txt" | tail -3 | sed 's/^/    game: /'
       grep -v 'explosive' "$dir/check.txt" | head -2 | sed 's/^/    check: /' ;;
  esac
  rm -rf "$dir"
}
export -f corrupt sweep_one

if [ -n "${RG_SWEEP_WAYS:-}" ]; then
  read -r -a corruptions <<< "$RG_SWEEP_WAYS"
fi
mapfile -t files < <(cd content && find . -name '*.json' | sed 's|^\./||' | sort |
                     grep -E "${RG_SWEEP_FILES:-.}" | awk -v n="$every" 'NR % n == 1 || n == 1')
# One way over every file, then the next, so a sweep cut short has covered the first ways.
declare -A levels
for file in "${files[@]}"; do
  levels[$file]=$(level_of "$file")
done
for how in "${corruptions[@]}"; do
  for file in "${files[@]}"; do
    printf '%s %s %s\n' "$file" "$how" "${levels[$file]}"
  done
done > "$work/plan.txt"
xargs -P "$jobs" -L 1 bash -c 'sweep_one "$@"' _ < "$work/plan.txt" | tee "$work/results.txt"
count() { grep -c -E "^$1 " "$work/results.txt"; }
runs=$(grep -c -E '^(abort|hang|inplay|differ|refused|passed)' "$work/results.txt")
aborts=$(count 'abort\([a-z ]*[0-9]+\)') hangs=$(count hang) inplay=$(count inplay)
differ=$(count differ) refused=$(count refused) passed=$(count passed)
echo "corruption-sweep: ${#files[@]} files, $runs runs: $aborts aborts, $hangs hangs," \
     "$inplay errors only in play, $differ where the checks differ, $refused refused at" \
     "start-up, $passed still valid"
[ $((aborts + hangs + inplay + differ)) -eq 0 ]
