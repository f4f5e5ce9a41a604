#!/usr/bin/env bash
# The Windows downloads under wine, as a player would use them.
# - Both are made again from the same build and come out byte for byte the
#   same; the programs carry their version information and manifest, and
#   SDL2.dll no debug sections.
# - The zip holds the Windows readme; unpacked anywhere it plays, keeps its
#   best times in %APPDATA%\tavek with its bookkeeping files hidden, reads a
#   tavek.conf as Windows' editors save it, and its console twin's exit
#   status reaches cmd. With a tavek.conf beside the program it keeps
#   everything beside it instead.
# - The installer, run silently, installs the game with its Start-menu entry
#   and an uninstall entry naming its publisher and size; a second install
#   goes into the first one's folder; neither it nor the uninstall entry
#   changes anything while the game runs; the uninstall entry returns when
#   the files are gone, and leaves the best times.
#   downloads_check.sh GAME.zip SETUP.exe SOURCE_DIR BUILD_DIR
set -euo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
setup=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source_dir=$(cd "$3" && pwd)
build=$(cd "$4" && pwd)
checks=$source_dir/tests/windows
# The publisher the programs and the uninstall entry name.
publisher=$(sed -n 's/^Copyright-Holder: //p' "$source_dir/dist/publisher")
unix() { winepath -u "$1" 2>/dev/null; }
expand() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }
fail() { echo "$*" >&2; exit 1; }
app_data=$(unix "$(expand '%APPDATA%')")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same bytes from a second run of the package script on the same build.
version=$(basename "$zip" | sed 's/^tavek-\(.*\)-windows-x64\.zip$/\1/')
"$source_dir/dist/windows/package.sh" "$build" "$source_dir" "$version" "$work/again" >/dev/null
cmp "$zip" "$work/again/$(basename "$zip")" || fail "a second package run gives another zip"
cmp "$setup" "$work/again/$(basename "$setup")" || fail "a second package run gives another setup"
echo "a second package run gives the same zip and setup, byte for byte"

unpacked=$work/zip
mkdir "$unpacked"
(cd "$unpacked" && unzip -q "$zip")
folder=$(echo "$unpacked"/*)

# What Windows and its Properties window read of the programs.
field() { python3 "$checks/pe_fields.py" "$1" | sed -n "s/^$2: //p"; }
expect_field() {
  [ "$(field "$1" "$2")" = "$3" ] || fail "$(basename "$1"): $2 is \"$(field "$1" "$2")\", not \"$3\""
}
for program in tavek.exe tavek-cli.exe; do
  expect_field "$folder/$program" "file os" 0x40004  # VOS_NT_WINDOWS32
  expect_field "$folder/$program" "file type" 1      # VFT_APP
  expect_field "$folder/$program" CompanyName "$publisher"
  [ "$(field "$folder/$program" LegalCopyright | sed 's/^Copyright (c) [0-9]\{4\} //')" = "$publisher" ] ||
    fail "$program has no LegalCopyright of $publisher"
  expect_field "$folder/$program" longPathAware true
done
expect_field "$folder/tavek.exe" subsystem windows
expect_field "$folder/tavek-cli.exe" subsystem console
expect_field "$setup" CompanyName "$publisher"
expect_field "$setup" ProductVersion "$version"
expect_field "$setup" dpiAware true
expect_field "$folder/SDL2.dll" "debug sections" 0
echo "the programs and the setup carry their version information and manifests; SDL2.dll has no debug sections"

# The readme is the Windows one, as Notepad shows it.
for text in README.txt LICENSE.txt; do
  grep -q $'\r$' "$folder/$text" || fail "$text has no CR LF line ends"
done
readme=$folder/README.txt
if grep -nE '\bapt\b|\bmake\b|~/\.local|!\[|\]\(' "$readme"; then
  fail "README.txt names the Linux build, apt or a picture link"
fi
for words in 'tavek-cli.exe' '%APPDATA%\tavek' 'SmartScreen' 'More info' 'A portable folder' \
  'Pictures\tavek' '--check-data' 'Keys:' 'Story mode'; do
  grep -qF -- "$words" "$readme" || fail "README.txt says nothing of $words"
done
echo "the zip's README.txt is the Windows one"

# The console twin: cmd waits for it and sees its exit status.
# (cmd's own status is its last command's, which varies with wine's cmd.)
status=$(cd "$folder" && { wine cmd /c 'tavek-cli.exe --no-such-flag 2>nul & echo status %errorlevel%' || true; } |
  tr -d '\r')
[ "$status" = "status 2" ] || fail "cmd saw \"$status\" after the console twin's bad flag, not status 2"
echo "the console twin's exit status reaches cmd"

# The zip: the program finds its data in data\ beside it.
rm -rf "$app_data/tavek"
(cd "$unpacked" && wine ./*/tavek.exe --headless --keys "$(winepath -w "$source_dir/docs/training_demo.keys")")
grep -q '^ZED' "$app_data/tavek/Scores.VKD" || fail "the game from the zip kept no best time in $app_data/tavek"
# The game's own files are hidden: attrib shows H before the name.
for hidden in .tavek-copies Scores.VKD.lock; do
  attributes=$(wine cmd /c attrib "$(winepath -w "$app_data/tavek/$hidden")" | tr -d '\r')
  [[ "$attributes" =~ ^[A-Z\ ]*H[A-Z\ ]*[A-Z]: ]] || fail "$hidden is not hidden: $attributes"
done
echo "the game from the zip played and kept its best time in %APPDATA%\\tavek, its own files hidden"

# tavek.conf as Windows saves it: UTF-8 behind its mark, or UTF-16 behind
# its mark, CR LF, and Windows' own paths. The data check reads it as the
# game does, and finds nothing to say.
settings='scale = 3\r\nscreenshots = C:\\Shots\r\nmute = no\r\n'
for encoding in utf8-mark utf16-mark; do
  case $encoding in
    utf8-mark) printf '\xef\xbb\xbf'"$settings" >"$app_data/tavek/tavek.conf" ;;
    utf16-mark) printf "$settings" | iconv -f UTF-8 -t UTF-16 >"$app_data/tavek/tavek.conf" ;;
  esac
  out=$(cd "$folder" && wine ./tavek-cli.exe --check-data 2>&1) ||
    fail "tavek.conf in $encoding: the data check failed: $out"
  if grep -q 'tavek.conf' <<<"$out"; then fail "tavek.conf in $encoding: $out"; fi
done
printf 'screenshots = shots\r\n' >"$app_data/tavek/tavek.conf"
if out=$(cd "$folder" && wine ./tavek-cli.exe --check-data 2>&1); then
  fail "the data check found nothing wrong in a tavek.conf with a relative folder: $out"
fi
grep -qF 'tavek.conf:1: screenshots needs a folder'"'"'s full path (C:\... or ~\...)' <<<"$out" ||
  fail "the data check does not name tavek.conf's bad line: $out"
rm "$app_data/tavek/tavek.conf"
echo "tavek.conf with its byte-order mark, CR LF and C:\\ paths reads without a warning; a bad line is named"

# A portable folder: a tavek.conf beside the program keeps everything beside
# it, wherever the game is started from.
rm -rf "$app_data/tavek"
: >"$folder/tavek.conf"
(cd "$work" && wine "$(winepath -w "$folder/tavek.exe")" --headless \
  --keys "$(winepath -w "$source_dir/docs/training_demo.keys")")
grep -q '^ZED' "$folder/Scores.VKD" || fail "the portable game kept no best time beside itself"
[ ! -e "$app_data/tavek" ] || fail "the portable game wrote into %APPDATA%\\tavek"
echo "with a tavek.conf beside it the game kept its best times beside it, and never used %APPDATA%"

start_menu=$(unix "$(expand '%ProgramData%')")/Microsoft/Windows/Start\ Menu/Programs
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tavek'
entry() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

wine "$setup" /S '/D=C:\Games\tavek'
installed=$(unix 'C:\Games\tavek')
for file in tavek.exe tavek-cli.exe SDL2.dll README.txt data/Text.VKD data/Scores.VKD data/logo.vkd uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the installer put no $file in $installed"
done
cmp "$installed/README.txt" "$readme" || fail "the installed README.txt is not the zip's"
[ -f "$start_menu/tavek.lnk" ] || fail "no Start-menu entry in $start_menu"
[ "$(entry Publisher)" = "$publisher" ] || fail "the uninstall entry does not name $publisher"
[ "$(($(entry EstimatedSize)))" -gt 1000 ] || fail "the uninstall entry has no size: $(entry EstimatedSize)"
echo "installed into C:\\Games\\tavek, with its Start-menu entry and its publisher and size"

# A file an install has not replaced keeps this time.
mark() { touch -d '2001-01-01 00:00:00' "$@"; }
marked() { [ "$(stat -c %Y "$1")" = "$(date -d '2001-01-01 00:00:00' +%s)" ]; }

# A second install, without a folder named, goes where the first went.
program_files=$(unix "$(expand '%ProgramW6432%')")
mark "$installed/README.txt"
wine "$setup" /S
[ ! -e "$program_files/tavek" ] || fail "the second install went into $program_files/tavek"
! marked "$installed/README.txt" || fail "the second install did not replace C:\\Games\\tavek's files"
echo "a second install went into the first one's folder"

rm -rf "$app_data/tavek"
# Started from a folder without the game's files, as the Start menu does.
cd "$work"
cp "$source_dir/docs/training_demo.keys" play.keys
wine "$installed/tavek.exe" --headless --keys play.keys
grep -q '^ZED' "$app_data/tavek/Scores.VKD" || fail "the installed game kept no best time in $app_data/tavek"
echo "the installed game played and kept its best time in %APPDATA%\\tavek"

# The installed game running, in a window of SDL's own that needs no
# display, for as long as its key script lasts: its programs are in use.
printf 'wait 20\nkey Esc\n' >hold.keys
# It copies the phrase file into the player's folder as it starts: once it
# is there again, the game runs.
rm "$app_data/tavek/Text.VKD"
SDL_VIDEODRIVER=dummy wine "$installed/tavek.exe" --window --mute --keys hold.keys >held.log 2>&1 &
game=$!
for _ in $(seq 300); do
  [ -f "$app_data/tavek/Text.VKD" ] && break
  sleep 0.1
done
[ -f "$app_data/tavek/Text.VKD" ] || fail "the held game did not start: $(cat held.log)"
mark "$installed/README.txt" "$installed/tavek-cli.exe" "$installed/data/Text.VKD"
status=0
wine "$setup" /S || status=$?
[ "$status" != 0 ] || fail "the setup over the running game reported success"
for file in README.txt tavek-cli.exe data/Text.VKD; do
  marked "$installed/$file" || fail "the setup over the running game replaced $file"
done
echo "the setup over the running game failed with status $status and replaced nothing"

# The uninstall entry, run as a script runs it: through a batch file, whose
# command line reaches cmd as it stands.
uninstall=$(entry QuietUninstallString)
printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$uninstall" >uninstall.bat
status=0
wine cmd /c uninstall.bat || status=$?
[ "$status" != 0 ] || fail "the uninstall entry over the running game reported success"
for file in tavek.exe README.txt data/Text.VKD uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the uninstall entry over the running game removed $file"
done
# Both were tried on the game still running, not on one that had ended.
kill -0 "$game" 2>/dev/null || fail "the held game ended before the setup and the uninstall entry were tried"
echo "the uninstall entry over the running game failed with status $status and removed nothing"
wait "$game" || fail "the held game ended with status $?: $(cat held.log)"

# Once the game has ended the entry uninstalls, and returns only when the
# files are gone.
wine cmd /c uninstall.bat || fail "the uninstall entry failed with status $?"
if [ -e "$installed" ] || [ -e "$start_menu/tavek.lnk" ]; then
  fail "the uninstall entry returned with $(ls -A "$installed" 2>/dev/null | tr '\n' ' ')or its Start-menu entry left"
fi
[ -z "$(entry DisplayName)" ] || fail "the uninstall entry is still there"
grep -q '^ZED' "$app_data/tavek/Scores.VKD" || fail "the uninstaller took the best times away"
echo "the uninstall entry returned with the files gone; the best times are still in %APPDATA%\\tavek"
