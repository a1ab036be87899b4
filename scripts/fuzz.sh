#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs them side by side.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
# Each target runs SECONDS (default 30) from seeds taken from content/ and fuzz/seeds/, keeping
# what it finds in build/fuzz/corpus/<target> for the next run. A crash or a sanitizer report
# leaves its input in build/fuzz/findings/<target>/ and the script exits 1. For a long run:
#   scripts/fuzz.sh 600
# and to replay one finding: build/fuzz/fuzz/fuzz_<target> build/fuzz/findings/<target>/crash-*
# RG_FUZZ_JOBS (default: all of them) caps how many targets run at once, on a shared machine.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh
seconds=${1:-30}
shift || true
all=(json_document template scene level_record behavior_tree animation_controller gun_data script
     save_store replay material settings)
if [ "$#" -eq 0 ]; then
  targets=("${all[@]}")
else
  targets=("$@")
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipping the fuzz run"
  exit 0
fi
rg_build fuzz fuzz_all

# Seeds: the shipped files each reader is meant for.
seeds_of() {
  case $1 in
    json_document) echo content/GunData.json content/Scenes content/LevelData fuzz/seeds ;;
    template) echo content/AI content/World content/Weapon content/Aim content/UI content/Player ;;
    scene) echo content/Scenes ;;
    level_record) echo content/LevelData ;;
    behavior_tree) echo content/BehaviorTree ;;
    animation_controller) echo content/AI/Anim content/World ;;
    gun_data) echo content/GunData.json ;;
    script) echo fuzz/seeds/script ;;
    save_store) echo fuzz/seeds/save_store ;;
    replay) echo fuzz/seeds/replay ;;
    material) echo content/Materials ;;
    settings) echo fuzz/seeds/settings ;;
  esac
}

jobs=${RG_FUZZ_JOBS:-${#targets[@]}}
status=0
pids=()
# Wait for target `i` and say how it went.
report() {
  local t=${targets[$1]}
  if wait "${pids[$1]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build/fuzz/"$t".log | grep -o '[0-9]*$')
    echo "fuzz $t: ${seconds} s, ${runs:-?} runs, no crash"
  else
    echo "fuzz $t: FAILED (see build/fuzz/$t.log and build/fuzz/findings/$t/)"
    grep -m3 -E 'ERROR|runtime error|deadly signal' build/fuzz/"$t".log
    status=1
  fi
}
reported=0
for t in "${targets[@]}"; do
  # Targets end in the order they started (each runs the same time): wait for the oldest.
  if [ "${#pids[@]}" -ge $((reported + jobs)) ]; then
    report "$reported"
    reported=$((reported + 1))
  fi
  corpus=build/fuzz/corpus/$t
  findings=build/fuzz/findings/$t
  mkdir -p "$corpus" "$findings" build/fuzz/seeds/"$t"
  # libFuzzer reads seed folders, not single files: gather each target's seeds in one folder.
  for s in $(seeds_of "$t"); do
    if [ -d "$s" ]; then
      find "$s" \( -name '*.json' -o -name '*.rgreplay' \) -exec cp {} build/fuzz/seeds/"$t"/ \;
    else
      cp "$s" build/fuzz/seeds/"$t"/
    fi
  done
  # JSON inputs are text: the dictionary of its tokens helps the mutator along.
  build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -dict=fuzz/json.dict -artifact_prefix="$findings"/ -print_final_stats=1 \
    "$corpus" build/fuzz/seeds/"$t" > build/fuzz/"$t".log 2>&1 &
  pids+=($!)
done
while [ "$reported" -lt "${#pids[@]}" ]; do
  report "$reported"
  reported=$((reported + 1))
done
exit $status
