#!/usr/bin/env bash
# usage: debian_package.sh DEB
# Checks what the built package holds and where (Debian's games layout),
# what it depends on, that its program is stripped and hardened, that its
# change log is of this version, and that the game it unpacks finds its data
# from its own place.
set -euo pipefail
deb=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
appstream_id=$(sed -n 's/^AppStream-Id: //p' "$source_dir/dist/publisher")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
[ -f "$deb" ] || fail "no package $deb"

[ "$(dpkg-deb -f "$deb" Package)" = tavek ] || fail "the package is not called tavek"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16 libc6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
data=./usr/share/games/tavek
expected=(
  ./usr/games/tavek
  ./usr/share/applications/tavek.desktop
  ./usr/share/man/man6/tavek.6.gz
  ./usr/share/doc/tavek/PHRASE-FILE.md.gz
  ./usr/share/doc/tavek/copyright ./usr/share/doc/tavek/changelog.gz
  ./usr/share/metainfo/$appstream_id.metainfo.xml
  $data/Text.VKD $data/Scores.VKD $data/Stars.VKD $data/logo.vkd $data/Back.vkd
  $data/Gameover.vkd $data/blam.vkd
)
for n in 1 2 3 4 5 6 7 8 9; do expected+=("$data/level$n.lev"); done
for size in 16 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x$size/apps/tavek.png"); done
expected+=(./usr/share/icons/hicolor/scalable/apps/tavek.svg)
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
unexpected=$(grep -E '^\./usr/(bin|share/tavek)/' <<<"$files" || true)
[ -z "$unexpected" ] || fail "the package holds files outside the games layout: $unexpected"
mode=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/games/tavek" {print $1}')
[ "$mode" = -rwxr-xr-x ] || fail "usr/games/tavek is $mode"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/games/tavek
sections=$(readelf -S --wide "$program")
! grep -qE '\.(debug_|symtab)' <<<"$sections" || fail "usr/games/tavek is not stripped"
# Hardened by dpkg-buildflags: position-independent, its relocations
# read-only once loaded, and checked string and memory calls.
header=$(readelf -h "$program")
dynamic=$(readelf -d "$program")
segments=$(readelf -l "$program")
symbols=$(readelf --dyn-syms --wide "$program")
grep -q 'Type: *DYN' <<<"$header" || fail "usr/games/tavek is not position-independent"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "usr/games/tavek is not linked with -z now"
grep -q 'GNU_RELRO' <<<"$segments" || fail "usr/games/tavek is not linked with -z relro"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "usr/games/tavek is not fortified"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/root/usr/share/doc/tavek/copyright" || fail "the copyright file is not machine-readable"
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$work/root/usr/share/doc/tavek/changelog.gz" | head -1 | grep -qF "tavek ($version)" ||
  fail "the change log does not begin with version $version"
while IFS= read -r line; do
  [ "${#line}" -le 80 ] || fail "a description line is over 80 columns: $line"
done < <(dpkg-deb -f "$deb" Description)

# The software centres' listing, read with the menu entry and the icon beside it.
said=$(appstreamcli validate-tree --pedantic --no-net "$work/root" 2>&1) ||
  fail "the software centres' listing does not validate: $said"
! grep -qE '^[EWIP]:' <<<"$said" || fail "the software centres' listing has issues: $said"
grep -qxF "Exec=/usr/games/tavek" "$work/root/usr/share/applications/tavek.desktop" ||
  fail "the menu entry does not name /usr/games/tavek"

# In a home of its own: the builder's settings (or a home it may not read, as
# root's when root builds as the tree's owner) are no part of the package.
mkdir "$work/checking-home"
env -i PATH="$PATH" HOME="$work/checking-home" \
  "$program" --check-data "$work/root/usr/share/games/tavek" >/dev/null ||
  fail "the packaged data does not check good"
# Played from elsewhere, the unpacked game fills a player's folder from the
# data beside it.
mkdir "$work/home" "$work/elsewhere"
(cd "$work/elsewhere" && env -i PATH="$PATH" HOME="$work/home" "$program" --headless </dev/null) ||
  fail "the unpacked game did not start"
[ -f "$work/home/.local/share/tavek/Text.VKD" ] || fail "the unpacked game did not find its data"
echo "$(basename "$deb"): ${#expected[@]} files checked; Depends: $depends"
