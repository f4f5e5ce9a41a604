#!/usr/bin/env bash
# Plays every docs/*.keys run headless in the Linux build and in the Windows
# build (under wine), each in a fresh copy of its own game folder, and holds
# the two to the same bytes: the screen at the end, the sound log, the score
# file, and for the bridge the whole film with its frames.txt. Text files may
# differ in their line ends alone.
#   compare_builds.sh LINUX_GAME_DIR WINDOWS_GAME_DIR WORK_DIR
set -euo pipefail
linux_game=$(cd "$1" && pwd)
windows_game=$(cd "$2" && pwd)
work=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# One run in one build: a copy of the game folder with the default score
# table, the run's files written into out/ beside it.
play() {
  local build=$1 keys=$2 name=$3
  local into=$work/$build/$name
  mkdir -p "$into/out"
  if [ "$build" = linux ]; then cp -r "$linux_game" "$into/game"; else cp -r "$windows_game" "$into/game"; fi
  cp "$source_dir/data/Scores.VKD" "$into/game/Scores.VKD"
  cp "$keys" "$into/run.keys"
  local film=()
  [ "$name" = bridge ] && film=(--frames out/film/%05d.png) && mkdir -p "$into/out/film"
  local program=(./game/tavek)
  [ "$build" = windows ] && program=(wine ./game/tavek.exe)
  (cd "$into" && "${program[@]}" --headless --game-dir game --keys run.keys \
     --shot-on-exit out/shot.png --sound-log out/sound.txt "${film[@]}" \
     >out/stdout.txt 2>out/stderr.txt) || {
    echo "$name: the $build build ended with status $?:" >&2
    cat "$into/out/stderr.txt" >&2
    return 1
  }
  cp "$into/game/Scores.VKD" "$into/out/Scores.VKD"
}

# The same bytes, or for a text file the same lines whatever ends them.
same() {
  local a=$1 b=$2
  case "$a" in
    *.txt) cmp -s <(tr -d '\r' <"$a") <(tr -d '\r' <"$b") ;;
    *) cmp -s "$a" "$b" ;;
  esac
}

failed=0
compared=0
for keys in "$source_dir"/docs/*.keys; do
  name=$(basename "$keys" .keys)
  play linux "$keys" "$name"
  play windows "$keys" "$name"
  linux_out=$work/linux/$name/out
  windows_out=$work/windows/$name/out
  files=$(cd "$linux_out" && find . -type f ! -name stdout.txt ! -name stderr.txt | sort)
  windows_files=$(cd "$windows_out" && find . -type f ! -name stdout.txt ! -name stderr.txt | sort)
  if [ "$files" != "$windows_files" ]; then
    echo "$name: the two builds wrote different files" >&2
    diff <(echo "$files") <(echo "$windows_files") >&2 || true
    failed=1
    continue
  fi
  count=0
  for file in $files; do
    count=$((count + 1))
    if ! same "$linux_out/$file" "$windows_out/$file"; then
      echo "$name: $file differs between the Linux and the Windows build" >&2
      failed=1
    fi
  done
  compared=$((compared + count))
  echo "$name: $count files compared"
done
[ "$failed" = 0 ] && echo "All $compared files are the same in both builds."
exit "$failed"
