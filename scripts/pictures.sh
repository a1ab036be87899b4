#!/usr/bin/env bash
# Takes every picture of the README again: each docs/screenshots/NAME.png from its script
# docs/screenshots/scripts/NAME.json, in a window under Xvfb (a scripted run keeps the fixed clock
# in a window too, so a picture comes out the same on every run), and the windows' pictures
# ui-*.png from the interface tests. Pictures are taken side by side, RG_JOBS at a time.
#   scripts/pictures.sh [OUT]        OUT defaults to docs/screenshots
# Builds the release preset first, unless RG_GAME (a railguard executable) and RG_UI_TESTS (its
# test_game_ui) name the programs to use, as the test that compares the pictures does.
set -u
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
. scripts/setup.sh
if [ -z "${RG_GAME:-}" ]; then
  rg_install_packages
  rg_build release railguard test_game_ui
fi
game=$(realpath "${RG_GAME:-build/release/app/railguard}")
ui=$(realpath "${RG_UI_TESTS:-build/release/tests/test_game_ui}")
# On an X server of its own: the windows of whatever else shares a display (the rest of a test
# suite running beside it) then cannot reach its pictures.
unset DISPLAY
rg_ensure_display
mkdir -p "$out"
logs=$(mktemp -d)

# Arguments a picture needs besides its script.
extra_args() {
  case $1 in
    fps) echo --show-fps ;;
  esac
}

take() {
  local name=$1
  # shellcheck disable=SC2046
  if SDL_AUDIODRIVER=dummy "$game" --script "docs/screenshots/scripts/$name.json" $(extra_args "$name") \
       --screenshot "$out/$name.png" >"$logs/$name.log" 2>&1; then
    echo "$out/$name.png"
  else
    echo "FAILED: $name (its script: docs/screenshots/scripts/$name.json)" >&2
    tail -n 5 "$logs/$name.log" >&2
    return 1
  fi
}

status=0
pids=()
for script in docs/screenshots/scripts/*.json; do
  while [ "$(jobs -rp | wc -l)" -ge "$(rg_jobs)" ]; do
    wait -n || status=1
  done
  take "$(basename "$script" .json)" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
SDL_AUDIODRIVER=dummy RG_SCREENSHOT_DIR=$(realpath "$out") "$ui" --gtest_filter='ScreenshotTest.*' >"$logs/ui.log" 2>&1 ||
  { echo "FAILED: the interface pictures (test_game_ui)" >&2; tail -n 20 "$logs/ui.log" >&2; status=1; }
ls "$out"/ui-*.png 2>/dev/null
rm -rf "$logs"
exit $status
