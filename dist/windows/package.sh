#!/usr/bin/env bash
# The Windows downloads: OUT/tavek-VERSION-windows-x64.zip, a folder with
# the program, its console twin, SDL2.dll, data\ and the Windows readme and
# the licence as text files with CR LF, and
# OUT/tavek-VERSION-windows-x64-setup.exe, the installer. The same sources
# give the same bytes: every time in them is SOURCE_DATE_EPOCH, by default
# the time of debian/changelog's newest entry.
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
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)}"
export SOURCE_DATE_EPOCH

# Stripped of their debug sections and symbols (the library keeps what it
# exports); strip stamps each header with SOURCE_DATE_EPOCH, not the time it
# ran.
for program in tavek.exe tavek-cli.exe; do
  x86_64-w64-mingw32-strip -o "$folder/$program" "$build/game/$program"
done
x86_64-w64-mingw32-strip --strip-unneeded -o "$folder/SDL2.dll" "$build/game/SDL2.dll"
# The data the game ships with: the phrase file, the default score table
# (never a developer's own times) and the pictures.
cp "$source_dir/data/Text.VKD" "$source_dir/data/Scores.VKD" "$folder/data/"
while read -r picture; do
  cp "$build/game/$picture" "$folder/data/"
done < <(sed -n 's/^    "\([^"]*\)",$/\1/p' "$source_dir/src/game/picture_files.hpp")
"$source_dir/dist/windows/windows_readme.sh" "$source_dir/README.md" \
  "$source_dir/dist/tavek.metainfo.xml.in" "$version" | sed 's/$/\r/' >"$folder/README.txt"
sed 's/$/\r/' "$source_dir/LICENSE" >"$folder/LICENSE.txt"

# The same bytes for the same files: every time stamp is the release's.
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
# In one order, whatever order the disk lists them in.
(cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$out/$name.zip" -@)

cp "$build/generated/tavek.ico" "$folder/tavek.ico"
touch -h -d "@$SOURCE_DATE_EPOCH" "$folder/tavek.ico"
makensis -V2 -DSOURCE="$folder" -DIDENTITY="$build/generated/identity.nsh" \
  -DOUTFILE="$out/$name-setup.exe" "$source_dir/dist/windows/tavek.nsi" >/dev/null
rm "$folder/tavek.ico"
ls -l "$out/$name.zip" "$out/$name-setup.exe"
