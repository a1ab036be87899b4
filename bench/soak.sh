#!/usr/bin/env bash
# Soak: the bot plays levels 1 to 37 under ASan and UBSan (preset asan), one run per level on
# one save folder (so coins and upgrades carry on; a level the bot cannot win does not stop the
# soak). Prints, per level, the bot's result line, the run's exit code and its peak resident
# memory, then every sanitizer finding. Not part of the test run:
#   bench/soak.sh [SEED [FIRST LAST]]
# Exit codes: 0 no sanitizer finding, 1 otherwise.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh
rg_install_packages
rg_build asan railguard
seed=${1:-1}
first=${2:-100001}
last=${3:-100037}
save=$(mktemp -d)
out=$(mktemp)
err=$(mktemp)
trap 'rm -rf "$save" "$out" "$err"' EXIT

start=$(date +%s)
overall=0
: >"$err"
for level in $(seq "$first" "$last"); do
  LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
    build/asan/app/railguard --headless --autoplay --levels 1 --level "$level" --seed "$seed" \
    --save-dir "$save" >"$out" 2>>"$err" &
  pid=$!
  peak=0
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$rss" ] && [ "$rss" -gt "$peak" ]; then peak=$rss; fi
    sleep 0.2
  done
  wait "$pid"
  code=$?
  [ "$peak" -gt "$overall" ] && overall=$peak
  result=$(grep -E '^level ' "$out" | tail -1)
  printf '%s: %s | exit %d | peak RSS %d MB\n' "$level" "${result:-no result line}" "$code" \
    $((peak / 1024))
done
findings=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err")
echo "soak: seed $seed, levels $first-$last, $(($(date +%s) - start)) s, peak RSS $((overall / 1024)) MB, $findings sanitizer findings"
if [ "$findings" -gt 0 ]; then
  grep -E -A12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err" | head -200
fi
[ "$findings" -eq 0 ]
