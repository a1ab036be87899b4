#!/usr/bin/env bash
# --log-level and SPDLOG_LEVEL choose the lines on standard error; the flag wins.
#   log_level.sh RAILGUARD
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# SPDLOG_LEVEL, --log-level, whether the start-up line (info) shows, whether any line shows
while read -r env flag info any; do
  args=(--headless --frames 2 --seed 1 --save-dir "$work/save")
  [ "$flag" != - ] && args+=(--log-level "$flag")
  if [ "$env" = - ]; then
    log=$(env -u SPDLOG_LEVEL "$game" "${args[@]}" 2>&1 >/dev/null)
  else
    log=$(SPDLOG_LEVEL=$env "$game" "${args[@]}" 2>&1 >/dev/null)
  fi
  grep -q '^\[info\] railguard .* starting' <<<"$log" && got_info=yes || got_info=no
  [ -n "$log" ] && got_any=yes || got_any=no
  if [ "$got_info/$got_any" != "$info/$any" ]; then
    echo "FAIL: SPDLOG_LEVEL=$env --log-level $flag: info $got_info, any $got_any; wanted $info, $any" >&2
    status=1
  fi
done <<'CASES'
- - yes yes
- warn no no
- off no no
error - no no
railguard=warn - no no
other=error,warn - no no
error info yes yes
debug - yes yes
nonsense - yes yes
CASES
exit $status
