#!/usr/bin/env bash
# usage: play_hint.sh GAME_DIR DEMO_DIR
# Runs every command `make play` suggests without a display, as a player
# would from the source folder, and finds the game folder as it was: the
# demo's record goes into the demo folder, never into the player's table.
# The commands run in a scratch copy of that source folder, whose
# build/game and build/demo are copies of this build's.
set -euo pipefail
game_dir=$1
demo_dir=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
tree=$work/tree
mkdir -p "$tree/build/game" "$tree/docs" "$work/home"
# The game folder without the program's debug sections, which no command reads.
(cd "$game_dir" && find . -maxdepth 1 -type f -exec cp {} "$tree/build/game/" \;)
cp -r "$demo_dir" "$tree/build/demo"
cp "$source_dir/docs/training_demo.keys" "$tree/docs/"
fingerprints() { (cd "$tree/build/game" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
fingerprints >"$work/before.sum"
records() { tr -d '\r' <"$tree/build/demo/Scores.VKD" | grep -cx ZED || true; }
[ "$(records)" = 0 ] || fail "the demo folder's table already holds the demo's record"

hint=$(make -s --no-print-directory -C "$source_dir" play-hint </dev/null)
commands=$(sed -n 's/^  //p' <<<"$hint")
grep -q -- '--keys docs/training_demo.keys' <<<"$commands" || fail "make play suggests no demo: $hint"
while IFS= read -r command; do
  (cd "$tree" && env -i PATH="$PATH" HOME="$work/home" bash -c "$command" </dev/null) ||
    fail "the suggested command failed: $command"
done <<<"$commands"

fingerprints | diff "$work/before.sum" - >&2 || fail "a suggested command changed the game folder"
[ "$(records)" = 1 ] || fail "the demo's record is not in the demo folder's table"
echo "ran $(wc -l <<<"$commands") suggested commands; the game folder is as it was"
