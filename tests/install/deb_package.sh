#!/usr/bin/env bash
# `cpack -G DEB` makes a package of the install whose Depends are run-time packages only.
#   deb_package.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/railguard_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb made"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libsdl2-2.0-0 libbullet libc6 fonts-dejavu-core libgl1; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need"
done
! grep -Eq -- '-dev\b|cmake|g\+\+|gtest|benchmark|clang' <<<"$depends" || fail "Depends names a build package"
files=$(dpkg-deb -c "$deb")
for path in ./usr/games/railguard ./usr/lib/railguard/librailguard_engine.so \
            ./usr/share/railguard/content/LevelData/100001.json ./usr/share/man/man6/railguard.6.gz; do
  grep -q " $path\$" <<<"$files" || fail "the package lacks $path"
done
! grep -q '/build/' <<<"$files" || fail "the package holds build paths"
