#!/usr/bin/env bash
# Installs the build under a scratch prefix, copies the install elsewhere and removes the
# original, then plays level 1 with the copy from / : it must find its own content, and its files
# for the desktop must pass their validators.   installed_copy.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install"
cp -a "$work/prefix" "$work/copy" && rm -rf "$work/prefix"
copy=$work/copy
game=$copy/games/railguard
[ -x "$game" ] || fail "no games/railguard in the install"

for elf in "$game" "$copy/games/railguard-levelcheck" "$copy"/lib/railguard/*.so; do
  runpath=$(readelf -d "$elf" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
  case "$runpath" in
    '$ORIGIN'*) ;;
    *) [ "$elf" = "$copy/lib/railguard/librailguard_engine.so" ] && [ -z "$runpath" ] ||
         fail "$elf has the run path '$runpath', not one from \$ORIGIN" ;;
  esac
done

out=$( cd / && XDG_CACHE_HOME=$work/cache "$game" --headless --autoplay --levels 1 --seed 1 \
         --save-dir "$work/save" 2>"$work/log") || { cat "$work/log" >&2; fail "the copy did not win level 1"; }
first=$(head -n 1 "$work/log")
case "$first" in
  *"content $copy/share/railguard/content,"*) ;;
  *) fail "the first log line does not name the copied content: $first" ;;
esac
echo "$out" | grep -q '^level 100001 won' || fail "no win line: $out"
# The build's cache came along: the copy's first run neither checked the content nor built a mesh.
made=$(find "$work/cache" -name '*.entry' 2>/dev/null | wc -l)
[ "$made" = 0 ] || fail "the copy made $made cache entries its shipped cache should hold"
"$copy/games/railguard-levelcheck" >"$work/check" || { cat "$work/check" >&2; fail "levelcheck"; }

desktop-file-validate "$copy"/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$copy"/share/metainfo/*.metainfo.xml >"$work/as" ||
  { cat "$work/as" >&2; fail "appstreamcli validate"; }
for size in 16 24 32 48 64 128 256; do
  icon=$copy/share/icons/hicolor/${size}x${size}/apps/railguard.png
  [ -f "$icon" ] || fail "no $size-pixel icon"
  # A PNG's first chunk holds its width and height, big-endian, at bytes 16 to 23.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] ||
    fail "$icon is not a ${size}x${size} PNG"
done
page=$(MANWIDTH=80 man -l "$copy/share/man/man6/railguard.6.gz" 2>&1) || fail "man -l: $page"
for flag in --headless --autoplay --content --log-level --version; do
  echo "$page" | grep -q -- "$flag" || fail "the manual page lacks $flag"
done
echo "installed copy plays level 1 from $copy/share/railguard/content"
