#!/usr/bin/env bash
# usage: identity.sh SOURCE_DIR [BUILD_DIR]
# The publisher's identity is said once, in dist/publisher. The Debian
# files, LICENSE and AUTHORS, which a source package must hold as they are,
# are written from it (`make publisher`) and must say the same; no other
# file may hold any of its values (the build puts them in), nor an address
# in one of the example domains, which stands in for a real one and may be
# left in dist/publisher and the files written from it alone. With
# BUILD_DIR, the listing and the manual page the build made are checked to
# hold dist/publisher's values.
set -euo pipefail
tree=$(cd "$1" && pwd)
build_dir=${2:-}
problems=()
problem() { problems+=("$*"); }

identity=$tree/dist/publisher
field() {
  local value
  value=$(sed -n "s/^$1: //p" "$identity")
  [ -n "$value" ] || problem "dist/publisher: no $1"
  printf '%s' "$value"
}
holder=$(field Copyright-Holder)
maintainer=$(field Maintainer)
homepage=$(field Homepage)
appstream_id=$(field AppStream-Id)
update_contact=$(field Update-Contact)
screenshots=$(field Screenshots)

# The files written from it, which must agree field by field.
checked=(debian/control debian/copyright debian/changelog LICENSE AUTHORS)
agrees() { # FILE WHAT FOUND WANTED
  [ "$3" = "$4" ] || problem "$1: $2 is \"$3\", not dist/publisher's \"$4\" (make publisher writes it)"
}
control=$tree/debian/control
agrees debian/control Maintainer "$(sed -n 's/^Maintainer: //p' "$control")" "$maintainer"
agrees debian/control Homepage "$(sed -n 's/^Homepage: //p' "$control")" "$homepage"
copyright=$tree/debian/copyright
agrees debian/copyright Upstream-Contact "$(sed -n 's/^Upstream-Contact: //p' "$copyright")" "$maintainer"
while IFS= read -r line; do
  agrees debian/copyright "a holder" "$(sed -E 's/^Copyright: [0-9, -]+ //' <<<"$line")" "$holder"
done < <(grep '^Copyright: ' "$copyright")
grep -q '^Copyright: ' "$copyright" || problem "debian/copyright names no holder"
signed=$(grep -m1 '^ -- ' "$tree/debian/changelog" | sed -E 's/^ -- (.*)  [A-Z][a-z][a-z], .*/\1/')
agrees debian/changelog "the newest entry's signature" "$signed" "$maintainer"
licence=$(grep -m1 '^Copyright (c) ' "$tree/LICENSE" | sed -E 's/^Copyright \(c\) [0-9, -]+ //')
agrees LICENSE "the holder" "$licence" "$holder"
grep -qF -- "$holder" "$tree/AUTHORS" 2>/dev/null || problem "AUTHORS does not name $holder"

# Every other file of the source: no value of dist/publisher, no stand-in.
if [ "$(git -C "$tree" rev-parse --show-toplevel 2>/dev/null)" = "$tree" ]; then
  files=$(cd "$tree" && git ls-files --cached --others --exclude-standard)
else
  # No git (a Debian build's copy): every file but what builds leave.
  files=$(cd "$tree" && find . \( -name .git -o -name node_modules -o -path ./debian/.debhelper \
    -o -path ./debian/tavek -o -path ./debian/tavek-dbgsym -o -path ./debian/tmp \
    -o -path './build*' -o -path './obj-*' \) -prune -o -type f -print | sed 's|^\./||')
fi
# The files to look through: all but dist/publisher and those written from it.
others=$(grep -vxF -f <(printf '%s\n' dist/publisher "${checked[@]}") <<<"$files" || true)
values=$(printf '%s\n' "$holder" "$maintainer" "$homepage" "$appstream_id" "$update_contact" \
  "$screenshots" | grep -v '^$' || true)
while IFS= read -r hit; do
  [ -n "$hit" ] && problem "$hit: a stand-in address outside dist/publisher"
done < <(cd "$tree" && tr '\n' '\0' <<<"$others" |
  xargs -0 grep -HIinE -o 'example\.(org|com|net)[^ "<>]*|org\.example\.[a-z.]*' -- 2>/dev/null || true)
while IFS= read -r hit; do
  [ -n "$hit" ] && problem "$hit: said here itself; take it from dist/publisher (see cmake/tavek.cmake)"
done < <(cd "$tree" && tr '\n' '\0' <<<"$others" |
  xargs -0 grep -HIinF -o -f <(printf '%s\n' "$values") -- 2>/dev/null || true)

# What the build made from it.
if [ -n "$build_dir" ]; then
  metainfo=$build_dir/dist/$appstream_id.metainfo.xml
  if [ ! -f "$metainfo" ]; then
    problem "the build made no $metainfo"
  else
    grep -qF "<id>$appstream_id</id>" "$metainfo" || problem "$metainfo: not the id $appstream_id"
    grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || problem "$metainfo: not the homepage $homepage"
    grep -qF "<update_contact>$update_contact</update_contact>" "$metainfo" ||
      problem "$metainfo: not the update contact $update_contact"
    while IFS= read -r image; do
      [[ $image == "$screenshots"* ]] || problem "$metainfo: a screenshot outside $screenshots: $image"
    done < <(sed -n 's/.*<image[^>]*>\(.*\)<\/image>.*/\1/p' "$metainfo")
  fi
  page=$(LC_ALL=C MANWIDTH=200 man -l "$build_dir/dist/tavek.6" 2>/dev/null | col -b)
  grep -qF -- "$homepage" <<<"$page" || problem "the manual page does not give the homepage $homepage"
  grep -qF -- "$holder" <<<"$page" || problem "the manual page does not name $holder"
fi

if [ ${#problems[@]} != 0 ]; then
  printf '%s\n' "${problems[@]}" >&2
  exit 1
fi
echo "dist/publisher's identity is said there alone, and everywhere else agrees with it"
