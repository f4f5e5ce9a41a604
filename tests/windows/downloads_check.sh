#!/usr/bin/env bash
# The Windows downloads under wine, as a player would use them. The zip,
# unpacked anywhere, plays and keeps its best times in %APPDATA%\tavek. The
# installer, run silently, installs the game into Program Files with its
# Start-menu entry; the installed game plays a key script that sets a best
# time, kept in %APPDATA%\tavek; the uninstaller takes the program away and
# leaves that best time.
#   downloads_check.sh GAME.zip SETUP.exe SOURCE_DIR
set -euo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
setup=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source_dir=$(cd "$3" && pwd)
unix() { winepath -u "$1" 2>/dev/null; }
expand() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }
app_data=$(unix "$(expand '%APPDATA%')")

# The zip: the program finds its data in data\ beside it.
rm -rf "$app_data/tavek"
unpacked=$(mktemp -d)
(cd "$unpacked" && unzip -q "$zip")
for text in README.txt LICENSE.txt; do
  grep -q $'\r$' "$unpacked"/*/"$text" || { echo "$text has no CR LF line ends" >&2; exit 1; }
done
(cd "$unpacked" && wine ./*/tavek.exe --headless --keys "$(winepath -w "$source_dir/docs/training_demo.keys")")
grep -q '^ZED' "$app_data/tavek/Scores.VKD" ||
  { echo "the game from the zip kept no best time in $app_data/tavek" >&2; exit 1; }
rm -rf "$unpacked"
echo "the game from the zip played and kept its best time in %APPDATA%\\tavek"

wine "$setup" /S
program_files=$(unix "$(expand '%ProgramW6432%')")
installed=$program_files/tavek
start_menu=$(unix "$(expand '%ProgramData%')")/Microsoft/Windows/Start\ Menu/Programs
for file in tavek.exe SDL2.dll data/Text.VKD data/Scores.VKD data/logo.vkd uninstall.exe; do
  [ -f "$installed/$file" ] || { echo "the installer put no $file in $installed" >&2; exit 1; }
done
[ -f "$start_menu/tavek.lnk" ] || { echo "no Start-menu entry in $start_menu" >&2; exit 1; }
echo "installed into $installed, with its Start-menu entry"

rm -rf "$app_data/tavek"
# Started from a folder without the game's files, as the Start menu does.
cd "$(mktemp -d)"
cp "$source_dir/docs/training_demo.keys" play.keys
wine "$installed/tavek.exe" --headless --keys play.keys
grep -q '^ZED' "$app_data/tavek/Scores.VKD" ||
  { echo "the installed game kept no best time in $app_data/tavek" >&2; exit 1; }
echo "the installed game played and kept its best time in %APPDATA%\\tavek"

wine "$installed/uninstall.exe" /S
# The uninstaller copies itself away and returns at once; wait for it.
wineserver -w
if [ -e "$installed/tavek.exe" ] || [ -e "$start_menu/tavek.lnk" ]; then
  echo "the uninstaller left the program or its Start-menu entry" >&2
  exit 1
fi
grep -q '^ZED' "$app_data/tavek/Scores.VKD" ||
  { echo "the uninstaller took the best times away" >&2; exit 1; }
echo "uninstalled; the best times are still in %APPDATA%\\tavek"
