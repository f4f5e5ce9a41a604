#!/usr/bin/env bash
# What the game costs while it waits, in a real window, beside a bare SDL
# window waiting in SDL_WaitEvent (the floor): the CPU of one core (the
# scheduler's time on a CPU of all its threads), the wake-ups a second (the context switches of
# all its threads, /proc/PID/task/*/status), and at the end of each state its
# resident memory and its threads. The states: the main menu, a training
# round waiting for a letter, a story page, a time training round with its
# clock running, the match-count prompt of the round robin, and the intro's
# timed pictures. Runs under its own Xvfb when there is no display.
#
#   bench/idle_cpu.sh [SECONDS] [ROUNDS]   (default 10 s a state, 1 round)
#
# GAME_DIR=... measures the game of another build's game folder, for a
# comparison in the same run of the machine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${GAME_DIR:-$root/build/game}
bare="$root/build/bench/bare_window"
seconds=${1:-10}
rounds=${2:-1}

if [ ! -x "$game/tavek" ] || [ ! -x "$bare" ]; then
  echo "build the game and the benchmarks first (make build)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpu_ns() {
  # The time on a CPU of every thread, in nanoseconds, from the scheduler
  # (utime and stime count 10 ms ticks only).
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}

switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# watch NAME PID START LENGTH: waits START seconds, then counts the program's
# CPU time and wake-ups over LENGTH seconds.
watch() {
  local name=$1 pid=$2 start=$3 length=$4
  sleep "$start"
  local cpu_before woken_before cpu_after woken_after
  cpu_before=$(cpu_ns "$pid")
  woken_before=$(switches "$pid")
  sleep "$length"
  cpu_after=$(cpu_ns "$pid")
  woken_after=$(switches "$pid")
  local rss threads
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v t="$((cpu_after - cpu_before))" \
    -v s="$length" -v w="$((woken_after - woken_before))" -v rss="$rss" -v threads="$threads" \
    'BEGIN { printf "| %-36s | %5.2f %% | %6.1f | %5.1f MiB | %2d |\n",
             name, 100 * t / 1e9 / s, w / s, rss / 1024, threads }'
}

# measure NAME KEYS START LENGTH [SOUND]: starts the game with the key script
# KEYS, muted unless SOUND (then SDL's disk driver stands in for a sound card,
# whose thread wakes for every buffer while the device is open), and watches
# it.
measure() {
  local name=$1 keys=$2 start=$3 length=$4 sound=${5:-}
  printf '%s' "$keys" > "$scratch/keys.txt"
  if [ -n "$sound" ]; then
    (cd "$game" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
      exec ./tavek --seed 1 --keys "$scratch/keys.txt") 2>/dev/null &
  else
    (cd "$game" && exec ./tavek --mute --seed 1 --keys "$scratch/keys.txt") 2>/dev/null &
  fi
  watch "$name" $! "$start" "$length"
}

anchor() {
  "$bare" 2>/dev/null &
  watch "bare SDL window, SDL_WaitEvent" $! 2 "$seconds"
}

echo "| State | CPU of one core | Wake-ups a second | Resident | Threads |"
echo "|---|---|---|---|---|"
for _ in $(seq "$rounds"); do
  anchor
  # The intro shows its pictures for 3 s and 5 s before the menu comes, and
  # the key script starts when the menu first looks at the keyboard.
  measure "main menu" "" 9 "$seconds"
  measure "training round, waiting for a letter" \
    "wait 0.5
key Down
key Down
key Enter
key Enter
key Enter
" 11 "$seconds"
  measure "story page" \
    "wait 0.5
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
  measure "round robin, the match-count prompt" \
    "wait 0.5
key Down
key Enter
key Enter
key Enter
" 11 "$seconds"
  measure "intro pictures (timed delays)" "" 0.5 7
  # A beep on each cursor key, then silence.
  measure "main menu, sound on, after two beeps" "key Down
key Up
" 11 "$seconds" sound
done
