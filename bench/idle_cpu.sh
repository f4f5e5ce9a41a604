#!/usr/bin/env bash
# How much of one core the game uses while it waits, in a real window: in the
# main menu, in a training round waiting for a letter, in a time training
# round (whose clock changes the screen once a second), and in the intro's
# timed pictures. Runs under its own Xvfb when there is no display.
#
#   bench/idle_cpu.sh [SECONDS]      (default 10 s a state)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/game"
seconds=${1:-10}

if [ ! -x "$game/tavek" ]; then
  echo "build the game first (make build)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

ticks_per_second=$(getconf CLK_TCK)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpu_ticks() {
  # utime and stime, fields 14 and 15 of /proc/PID/stat (the name in field 2
  # holds no blanks here).
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# measure NAME KEYS START LENGTH: starts the game with the key script KEYS,
# waits START seconds, then counts its CPU time over LENGTH seconds.
measure() {
  local name=$1 keys=$2 start=$3 length=$4
  printf '%s' "$keys" > "$scratch/keys.txt"
  (cd "$game" && exec ./tavek --seed 1 --keys "$scratch/keys.txt") 2>/dev/null &
  local pid=$!
  sleep "$start"
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$length"
  after=$(cpu_ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$length" \
    'BEGIN { printf "%-34s %5.2f %% of a core over %s s\n", name, 100 * t / hz / s, s }'
}

# The intro shows its pictures for 3 s and 5 s before the menu comes, and the
# key script starts when the menu first looks at the keyboard.
measure "main menu" "" 9 "$seconds"
measure "training round, waiting for a key" \
  "wait 0.5
key Down
key Down
key Enter
key Enter
key Enter
" 11 "$seconds"
measure "time training round, clock running" \
  "wait 0.5
key Down
key Down
key Enter
key Down
key Enter
key Enter
" 11 "$seconds"
measure "intro pictures (timed delays)" "" 0.5 7
