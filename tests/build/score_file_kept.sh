#!/usr/bin/env bash
# usage: score_file_kept.sh BUILD_DIR GAME_DIR
# Plays a time-training record into the game folder's score file, configures
# and builds again, and checks that the record is still there. The folder's
# score file is put back as it was afterwards.
set -euo pipefail
build_dir=$1
game_dir=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scores="$game_dir/Scores.VKD"

saved=$(mktemp)
trap 'cp "$saved" "$scores"; rm -f "$saved"' EXIT
cp "$scores" "$saved"

"$game_dir/tavek" --headless --game-dir "$game_dir" --keys "$source_dir/docs/training_demo.keys"
if ! grep -q '^ZED' "$scores"; then
  echo "the demo did not set its record; nothing to check" >&2
  exit 1
fi
recorded=$(mktemp)
cp "$scores" "$recorded"

cmake "$build_dir" >/dev/null
cmake --build "$build_dir" --target tavek >/dev/null

if ! cmp -s "$recorded" "$scores"; then
  echo "configuring and building again changed $scores:" >&2
  diff "$recorded" "$scores" >&2 || true
  rm -f "$recorded"
  exit 1
fi
rm -f "$recorded"
echo "the record is still in $scores"
