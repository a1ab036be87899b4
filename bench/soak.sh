#!/usr/bin/env bash
# Soak: the bot plays levels 1 to 37 on a fresh save under ASan and UBSan (preset asan). Prints,
# per level, its result and the peak resident memory while it was played, then every sanitizer
# finding. Not part of the test run (it takes a quarter of an hour or more):
#   bench/soak.sh [SEED]
# Exit codes: 0 no sanitizer finding and the bot finished, 1 otherwise.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh
rg_install_packages
rg_build asan railguard
seed=${1:-1}
save=$(mktemp -d)
out=$(mktemp)
err=$(mktemp)
trap 'rm -rf "$save" "$out" "$err"' EXIT

LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  build/asan/app/railguard --headless --autoplay --levels 37 --seed "$seed" --save-dir "$save" \
  >"$out" 2>"$err" &
pid=$!
seen=0
peak=0
overall=0
start=$(date +%s)
report_new_lines() {
  local total
  total=$(wc -l <"$out")
  while [ "$seen" -lt "$total" ]; do
    seen=$((seen + 1))
    line=$(sed -n "${seen}p" "$out")
    case $line in
      level\ *)
        printf '%s | peak RSS %d MB\n' "$line" $((peak / 1024))
        peak=0
        ;;
    esac
  done
}
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  if [ -n "$rss" ]; then
    [ "$rss" -gt "$peak" ] && peak=$rss
    [ "$rss" -gt "$overall" ] && overall=$rss
  fi
  report_new_lines
  sleep 0.5
done
wait "$pid"
code=$?
report_new_lines
findings=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err")
echo "soak: seed $seed, exit $code, $(($(date +%s) - start)) s, peak RSS $((overall / 1024)) MB, $findings sanitizer findings"
if [ "$findings" -gt 0 ]; then
  grep -E -A12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err" | head -200
fi
[ "$findings" -eq 0 ] && [ "$code" -eq 0 ]
