#!/usr/bin/env bash
# usage: installed_game.sh BUILD_DIR
# Installs the game for one player, into a scratch home's ~/.local, and plays
# it there as that player would: from another directory, so that it must find
# its installed data from its own place and keep its score file in the
# player's own folder. Installing again keeps the player's records and
# edits; the game refuses to play in its installed data; uninstalling takes
# away what the install put there, the folders it made among it, and nothing
# of the player's nor of what the prefix held before.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
appstream_id=$(sed -n 's/^AppStream-Id: //p' "$source_dir/dist/publisher")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
prefix=$home/.local
elsewhere=$work/elsewhere
user_dir=$home/.local/share/tavek
mkdir -p "$home" "$elsewhere"

fail() {
  echo "$*" >&2
  exit 1
}
record=$work/record
install_game() {
  cmake -DBUILD_DIR="$build_dir" -DPREFIX="$prefix" -DRECORD_DIR="$record" \
    -P "$source_dir/cmake/install.cmake" >/dev/null
}
listing() { (cd "$prefix" && find . ! -path './share/tavek' ! -path './share/tavek/*' | sort); }
fingerprints() { (cd "$prefix" && xargs -0 sha256sum <"$work/installed.list"); }
# The game with nothing of this machine's environment but a path and a home.
play() { (cd "$elsewhere" && env -i PATH="$PATH" HOME="$home" "$@" "$prefix/games/tavek" --headless \
  --keys "$source_dir/docs/training_demo.keys"); }
records() { tr -d '\r' <"$user_dir/Scores.VKD" | grep -cx ZED || true; }

# The prefix already holds a menu entry of another program.
mkdir -p "$prefix/share/applications"
printf '[Desktop Entry]\nName=other\n' >"$prefix/share/applications/other.desktop"
listing >"$work/before.list"

install_game
[ -x "$prefix/games/tavek" ] || fail "the program is not in $prefix/games"
[ -f "$prefix/share/games/tavek/Text.VKD" ] || fail "the data are not in $prefix/share/games/tavek"
[ ! -e "$user_dir" ] || fail "installing made the player's folder $user_dir"
debian=$(cd "$prefix" && find . -path ./share/lintian -o -name 'changelog.Debian*')
[ -z "$debian" ] || fail "installing put the Debian package's own files in the prefix: $debian"
[ -f "$prefix/share/metainfo/$appstream_id.metainfo.xml" ] || fail "the software centres' listing is not installed"
grep -qxF "Exec=$prefix/games/tavek" "$prefix/share/applications/tavek.desktop" ||
  fail "the menu entry does not name $prefix/games/tavek"
# The icon theme's every size, each a PNG of the size its folder names, and
# the SVG for the rest; the menu names the game as its title screen does.
icons=$prefix/share/icons/hicolor
for size in 16 32 48 64 128 256; do
  icon=$icons/${size}x$size/apps/tavek.png
  [ -f "$icon" ] || fail "no icon at $size pixels: $icon"
  # The PNG signature, then the header chunk with the width and height.
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:32}" = 89504e470d0a1a0a0000000d49484452 ] || fail "$icon is no PNG"
  [ $((16#${header:32:8})) = "$size" ] && [ $((16#${header:40:8})) = "$size" ] ||
    fail "$icon is not $size x $size pixels"
done
grep -q '<svg ' "$icons/scalable/apps/tavek.svg" || fail "no scalable icon in $icons/scalable/apps"
grep -qxE 'Name=(Tavek|TAVEK)' "$prefix/share/applications/tavek.desktop" ||
  fail "the menu entry does not name the game Tavek: $(grep '^Name=' "$prefix/share/applications/tavek.desktop")"
(cd "$prefix" && find . -type f -print0 | sort -z) >"$work/installed.list"
fingerprints >"$work/installed.sum"

play
[ -f "$user_dir/Text.VKD" ] || fail "the first start did not fill $user_dir"
[ "$(records)" = 1 ] || fail "the demo's record is not in $user_dir/Scores.VKD"

# The player changes a line of their phrase file; installing again keeps it,
# and keeps the record.
printf 'My own last line\r\n' >>"$user_dir/Text.VKD"
cp "$user_dir/Text.VKD" "$work/edited.vkd"
cp "$user_dir/Scores.VKD" "$work/scores.vkd"
install_game
cmp -s "$user_dir/Scores.VKD" "$work/scores.vkd" || fail "installing again changed the score file"
cmp -s "$user_dir/Text.VKD" "$work/edited.vkd" || fail "installing again replaced the player's edit"

# The second game starts from the table the first one left: its record goes
# in above the first, and both are kept.
play
[ "$(records)" = 2 ] || fail "the second start did not keep the first record"

# A player whose data home makes their folder the installed one is refused,
# with the reason, before anything is written.
set +e
refused=$(play XDG_DATA_HOME="$prefix/share/games" 2>&1)
status=$?
set -e
[ "$status" = 2 ] || fail "playing in the installed data ended with status $status: $refused"
grep -qF "holds the game's installed data" <<<"$refused" || fail "no reason given: $refused"

fingerprints | diff "$work/installed.sum" - >&2 || fail "playing changed the installed files"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the directory it was started in"
"$prefix/games/tavek" --check-data "$prefix/share/games/tavek" >/dev/null ||
  fail "the installed data do not check good"

# Uninstalling, from the lists the install kept, leaves the player's folder
# and the prefix as it was before the first install.
cmake -DMANIFEST="$record/installed-files.txt" -DFOLDERS="$record/installed-folders.txt" \
  -P "$source_dir/cmake/uninstall.cmake" >/dev/null
listing | diff "$work/before.list" - >&2 || fail "uninstalling did not leave $prefix as it was"
[ "$(records)" = 2 ] || fail "uninstalling touched the player's score file"
echo "installed twice into $prefix; the records and edits in $user_dir were kept"
