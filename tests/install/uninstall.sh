#!/usr/bin/env bash
# usage: uninstall.sh BUILD_DIR
# An uninstall that cannot remove what the install put in place says so:
# it names every file it could not remove, keeps the folders that still
# hold them, removes all the rest and fails. A file taken over by something
# that is no file (a folder of the player's) is never removed with it.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
record=$work/record
fail() {
  echo "$*" >&2
  exit 1
}
install_game() {
  cmake -DBUILD_DIR="$build_dir" -DPREFIX="$prefix" -DRECORD_DIR="$record" \
    -P "$source_dir/cmake/install.cmake" >/dev/null
}
# Runs the uninstall and keeps its status and words.
uninstall() {
  set +e
  said=$(cmake -DMANIFEST="$record/installed-files.txt" -DFOLDERS="$record/installed-folders.txt" \
    -P "$source_dir/cmake/uninstall.cmake" 2>&1)
  status=$?
  set -e
}

# The phrase file's place now holds a folder with a file in it.
install_game
data=$prefix/share/games/tavek
rm "$data/Text.VKD"
mkdir "$data/Text.VKD"
touch "$data/Text.VKD/notes.txt"
uninstall
[ "$status" != 0 ] || fail "the uninstall ended with status 0 although it could not remove $data/Text.VKD"
grep -qF "$data/Text.VKD" <<<"$said" || fail "the uninstall did not name $data/Text.VKD: $said"
[ -f "$data/Text.VKD/notes.txt" ] || fail "the uninstall removed what was not the game's"
left=$(cd "$prefix" && find . -type f ! -path ./share/games/tavek/Text.VKD/notes.txt)
[ -z "$left" ] || fail "the uninstall left installed files: $left"
[ ! -e "$prefix/games" ] || fail "the uninstall left the empty folder $prefix/games"
rm -rf "$prefix"

# Without the rights to remove the installed files (as a player after
# `sudo make install`). Root has every right, so this part runs only for
# others.
if [ "$(id -u)" != 0 ]; then
  install_game
  chmod a-w "$prefix/games" "$data"
  uninstall
  [ "$status" != 0 ] || fail "the uninstall ended with status 0 without the rights to remove the files"
  for file in "$prefix/games/tavek" "$data/Scores.VKD"; do
    [ -e "$file" ] || fail "$file is gone from a read-only folder"
    grep -qF "$file" <<<"$said" || fail "the uninstall did not name $file: $said"
  done
  grep -qF "sudo make uninstall" <<<"$said" || fail "the uninstall did not say how to remove them: $said"
fi
echo "the uninstall named what it could not remove and failed"
