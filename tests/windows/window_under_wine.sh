#!/usr/bin/env bash
# The Windows program's window, under wine on its own Xvfb display: the
# title screen's pixels are the headless screen's, each screen pixel read at
# its centre in the 4:3 window; F12 saves into the Pictures folder under
# tavek\ and says so in the title; Esc on the title screen ends the game
# with status 0. Before that, an error before the window opens, and a
# tavek.conf line the game cannot use, each come up in a message box that
# the game waits on.
#   window_under_wine.sh WINDOWS_GAME_DIR WORK_DIR [DISPLAY_NUMBER]
# Without a display number it takes the first free one from 128 on.
set -euo pipefail
game=$(cd "$1" && pwd)
work=$2
number=${3:-}
if [ -z "$number" ]; then
  number=128
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
fi
display=:$number
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cp -r "$game" "$work/game"
cd "$work"
# A wine server still up from runs without a display would keep its desktop
# off this one: wait until the prefix's last program has ended.
wineserver -w

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Wine's desktop starts with the first program of the prefix, and stays on
# the display it found: the headless run, too, runs on this one.
printf 'wait 1\n' >title.keys
wine ./game/tavek.exe --headless --game-dir game --keys title.keys --shot-on-exit title.png

# A message box of the game's, seen as a small window titled tavek while
# the game waits on it: its id. Closed with Enter.
message_box() {
  local box
  box=$(timeout 60 xdotool search --sync --name '^tavek$' | head -n 1) || return 1
  local width
  width=$(xwininfo -id "$box" | sed -n 's/^ *Width: //p')
  # The game's own window is at least 320 pixels wide times its scale.
  [ "$width" -lt 900 ] || { echo "the window $box ($width pixels wide) is no message box" >&2; return 1; }
  echo "$box"
}

# Waits for the game, which must end with status $1; its console's output,
# in the file $2, must say $3.
ended_with() {
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" = "$1" ] || { echo "the game ended with status $status, not $1: $(cat "$2")" >&2; exit 1; }
  grep -q "$3" "$2" || { echo "the console did not say \"$3\": $(cat "$2")" >&2; exit 1; }
}

# No game folder where the game is told to play: the game opens no window,
# and the player, who started it from Explorer, still sees why.
wine ./game/tavek.exe --game-dir no-such-folder --scale 3 >box.log 2>&1 &
game_pid=$!
box=$(message_box) || { echo "no message box for an error before the window" >&2; exit 1; }
sleep 1
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended without waiting on its message box" >&2; exit 1; }
xdotool windowfocus --sync "$box" key Return
ended_with 2 box.log 'no game folder at'
echo "an error before the window came up in a message box and on the console; the game then ended with status 2"

# A tavek.conf line the game cannot use is warned about in a box before the
# window opens; the game then plays.
app_data=$(winepath -u "$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
mkdir -p "$app_data/tavek"
settings=$app_data/tavek/tavek.conf
kept=
[ -e "$settings" ] && { kept=$work/tavek.conf.kept; mv "$settings" "$kept"; }
printf 'volume = loud\r\n' >"$settings"
# Esc, read once the intro is over, ends the game.
printf 'key Esc\n' >leave.keys
wine ./game/tavek.exe --game-dir game --scale 3 --mute --keys leave.keys >warned.log 2>&1 &
game_pid=$!
box=$(message_box) || { echo "no message box for tavek.conf's bad line" >&2; exit 1; }
rm "$settings"
[ -n "$kept" ] && mv "$kept" "$settings"
xdotool windowfocus --sync "$box" key Return
window=
for _ in $(seq 300); do
  window=$(xdotool search --name '^tavek$' 2>/dev/null | grep -vx "$box" | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game's window did not follow its warning" >&2; exit 1; }
ended_with 0 warned.log 'tavek.conf, line 1'
echo "a bad line of tavek.conf came up in a message box; the game's window followed"

# Three times the screen: the renderer enlarges each pixel into a block
# before it smooths the view, so each block's centre keeps its colour.
wine ./game/tavek.exe --game-dir game --window --scale 3 --mute >window.log 2>&1 &
game_pid=$!
window=$(timeout 60 xdotool search --sync --name '^tavek$' | head -n 1)

# How many screen pixels of the window differ from the headless screen.
differences() {
  import -window "$window" window.png 2>/dev/null || { echo 64000; return; }
  python3 - window.png title.png <<'PY'
import subprocess, sys
def rgb(path):
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout
    w, h = map(int, size.split())
    return out, w, h
win, ww, wh = rgb(sys.argv[1])
screen, _, _ = rgb(sys.argv[2])
# The 4:3 view, centred in the window.
vw = min(ww, wh * 4 // 3); vh = vw * 3 // 4
vx = (ww - vw) // 2; vy = (wh - vh) // 2
wrong = 0
for y in range(200):
    wy = vy + int((y + 0.5) * vh / 200)
    for x in range(320):
        wx = vx + int((x + 0.5) * vw / 320)
        i = (wy * ww + wx) * 3; j = (y * 320 + x) * 3
        wrong += win[i:i + 3] != screen[j:j + 3]
print(wrong)
PY
}

# The logo gives way to the title screen by itself.
wrong=64000
for _ in $(seq 60); do
  wrong=$(differences)
  [ "$wrong" = 0 ] && break
  sleep 0.5
done
if [ "$wrong" != 0 ]; then
  echo "the window's title screen differs from the headless screen in $wrong pixels" >&2
  exit 1
fi
echo "the window's title screen is the headless screen, pixel for pixel"

xdotool windowfocus --sync "$window" key F12
saved=
for _ in $(seq 50); do
  title=$(xdotool getwindowname "$window")
  case "$title" in "tavek - saved "*) saved=${title#tavek - saved }; break ;; esac
  sleep 0.2
done
# The prefix's Pictures folder is kept between runs: the number is the next
# free one, the first on a fresh prefix.
case "$saved" in
  *'\Pictures\tavek\tavek-'[0-9][0-9][0-9]'.png') ;;
  *) echo "F12 saved no screenshot into Pictures\\tavek (title: $title)" >&2; exit 1 ;;
esac
file=$(winepath -u "$saved" 2>/dev/null)
[ -f "$file" ] || { echo "the screenshot $saved is not there" >&2; exit 1; }
echo "F12 saved $saved"

xdotool windowfocus --sync "$window" key Escape
status=0
wait "$game_pid" || status=$?
game_pid=
if [ "$status" != 0 ]; then
  echo "Esc ended the game with status $status" >&2
  cat window.log >&2
  exit 1
fi
echo "Esc ended the game with status 0"
