#!/usr/bin/env bash
# The Windows downloads: OUT/tavek-VERSION-windows-x64.zip, a folder with
# the program, SDL2.dll, data\ and the README and LICENSE as text files
# with CR LF, and OUT/tavek-VERSION-windows-x64-setup.exe, the installer.
#   package.sh BUILD_DIR SOURCE_DIR VERSION OUT
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
version=$3
mkdir -p "$4"
out=$(cd "$4" && pwd)
name=tavek-$version-windows-x64
stage=$out/stage
rm -rf "$stage" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage/$name/data"
folder=$stage/$name

x86_64-w64-mingw32-strip -o "$folder/tavek.exe" "$build/game/tavek.exe"
cp "$build/game/SDL2.dll" "$folder/"
# The data the game ships with: the phrase file, the default score table
# (never a developer's own times) and the pictures.
cp "$source_dir/data/Text.VKD" "$source_dir/data/Scores.VKD" "$folder/data/"
while read -r picture; do
  cp "$build/game/$picture" "$folder/data/"
done < <(sed -n 's/^    "\([^"]*\)",$/\1/p' "$source_dir/src/game/picture_files.hpp")
sed 's/$/\r/' "$source_dir/README.md" >"$folder/README.txt"
sed 's/$/\r/' "$source_dir/LICENSE" >"$folder/LICENSE.txt"

# The same bytes for the same files: every time stamp is the release's.
find "$stage" -exec touch -h -d '2000-01-01 00:00:00' {} +
(cd "$stage" && TZ=UTC zip -q -X -r -9 "$out/$name.zip" "$name")

cp "$build/generated/tavek.ico" "$folder/tavek.ico"
makensis -V2 -DVERSION="$version" -DSOURCE="$folder" -DOUTFILE="$out/$name-setup.exe" \
  "$source_dir/dist/windows/tavek.nsi" >/dev/null
rm "$folder/tavek.ico"
ls -l "$out/$name.zip" "$out/$name-setup.exe"
