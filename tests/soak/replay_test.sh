#!/usr/bin/env bash
# A soak run replays in the game itself: the key script the soak writes for a
# seed, played by tavek in a copy of the game folder, ends on the very screen
# the soak's run ended on.
#   replay_test.sh TAVEK_SOAK TAVEK GAME_DIR SEED...
set -euo pipefail
soak=$1
tavek=$2
game_dir=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for seed in "$@"; do
  "$soak" --write-script "$seed" "$work/run.keys" --shot "$work/soak.vkd" --game-dir "$game_dir"
  rm -rf "$work/game"
  mkdir "$work/game"
  find "$game_dir" -maxdepth 1 -type f ! -name tavek -exec cp {} "$work/game/" \;
  "$tavek" --headless --game-dir "$work/game" --keys "$work/run.keys" \
    --shot-on-exit "$work/game.vkd"
  if ! cmp -s "$work/soak.vkd" "$work/game.vkd"; then
    echo "seed $seed: the replay in tavek ended on another screen than the soak's run"
    exit 1
  fi
  echo "seed $seed: $(grep -c '^key ' "$work/run.keys") keys replayed to the same screen"
done
