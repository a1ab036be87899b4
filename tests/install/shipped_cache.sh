#!/usr/bin/env bash
# The cache the build ships (BUILD_DIR/share/railguard/cache) is what the game would make: a first
# start on a new cache folder neither checks the content nor builds level 1's navigation mesh
# (its own folder stays empty). A changed file is checked all the same, and a broken one is
# named with its position.   shipped_cache.sh BUILD_DIR CONTENT_DIR
set -u
build=$1
content=$2
game=$build/app/railguard
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
entries() { find "$1" -name '*.entry' 2>/dev/null | wc -l; }

[ "$(entries "$build/share/railguard/cache")" -gt 1 ] || fail "the build shipped no cache"
start() {  # start CACHE [ARGS...]: to the main menu and out
  local cache=$1
  shift
  XDG_CACHE_HOME=$cache "$game" --headless --frames 3 --seed 1 --save-dir "$work/save" "$@"
}
start "$work/new" >/dev/null 2>"$work/log" || { cat "$work/log" >&2; fail "the first start failed"; }
[ "$(entries "$work/new")" = 0 ] ||
  fail "the first start made $(entries "$work/new") cache entries the shipped cache should hold"

cp -r "$content" "$work/changed"
echo >>"$work/changed/GunData.json"
start "$work/changed-cache" --content "$work/changed" >/dev/null 2>"$work/log" ||
  { cat "$work/log" >&2; fail "a start on changed content failed"; }
[ "$(entries "$work/changed-cache")" = 1 ] ||
  fail "changed content was not checked afresh (entries: $(entries "$work/changed-cache"))"

echo '}' >>"$work/changed/GunData.json"
start "$work/broken-cache" --content "$work/changed" >/dev/null 2>"$work/log"
status=$?
[ "$status" = 2 ] || fail "broken content exited $status, not 2"
grep -q 'GunData.json:[0-9]*:[0-9]*' "$work/log" || { cat "$work/log" >&2; fail "no position named"; }
echo "the shipped cache serves a first start; changed and broken content are checked"
