#!/usr/bin/env bash
# usage: debian_package.sh BUILD_DIR
# Builds the Debian package into a scratch folder and checks what it holds,
# what it depends on, and that the game it unpacks checks its own data good.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/tavek_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package in $work"

[ "$(dpkg-deb -f "$deb" Package)" = tavek ] || fail "the package is not called tavek"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16 libc6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
  ./usr/bin/tavek
  ./usr/share/applications/tavek.desktop
  ./usr/share/man/man6/tavek.6.gz
  ./usr/share/doc/tavek/PHRASE-FILE.md
  ./usr/share/tavek/Text.VKD ./usr/share/tavek/Scores.VKD
  ./usr/share/tavek/Stars.VKD ./usr/share/tavek/logo.vkd ./usr/share/tavek/Back.vkd
  ./usr/share/tavek/Gameover.vkd ./usr/share/tavek/blam.vkd
)
for n in 1 2 3 4 5 6 7 8 9; do expected+=("./usr/share/tavek/level$n.lev"); done
for size in 32 64 256; do expected+=("./usr/share/icons/hicolor/${size}x$size/apps/tavek.png"); done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
mode=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/tavek" {print $1}')
[ "$mode" = -rwxr-xr-x ] || fail "usr/bin/tavek is $mode"

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/tavek" --check-data "$work/root/usr/share/tavek" >/dev/null ||
  fail "the packaged data does not check good"
echo "$(basename "$deb"): ${#expected[@]} files checked; Depends: $depends"
