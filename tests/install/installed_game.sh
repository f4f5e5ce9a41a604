#!/usr/bin/env bash
# usage: installed_game.sh BUILD_DIR
# Installs the game into a scratch prefix and plays it there as a player
# would: from another directory, with a home of its own, so that it must find
# its installed data and keep its score file in the player's own folder.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
elsewhere=$work/elsewhere
user_dir=$home/.local/share/tavek
mkdir -p "$home" "$elsewhere"

fail() {
  echo "$*" >&2
  exit 1
}
fingerprints() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
# The game with nothing of this machine's environment but a path and a home.
play() { (cd "$elsewhere" && env -i PATH="$PATH" HOME="$home" "$prefix/bin/tavek" --headless "$@"); }
records() { tr -d '\r' <"$user_dir/Scores.VKD" | grep -cx ZED || true; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
fingerprints >"$work/installed.sum"

play --keys "$source_dir/docs/training_demo.keys"
[ -f "$user_dir/Text.VKD" ] || fail "the first start did not fill $user_dir"
[ "$(records)" = 1 ] || fail "the demo's record is not in $user_dir/Scores.VKD"

# The second game starts from the table the first one left: its record goes
# in above the first, and both are kept.
play --keys "$source_dir/docs/training_demo.keys"
[ "$(records)" = 2 ] || fail "the second start did not keep the first record"

fingerprints | diff "$work/installed.sum" - >&2 || fail "playing changed the installed files"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the directory it was started in"
"$prefix/bin/tavek" --check-data "$prefix/share/tavek" >/dev/null ||
  fail "the installed data does not check good"
echo "the installed game kept its records in $user_dir"
