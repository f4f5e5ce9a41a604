#!/usr/bin/env bash
# usage: dist/apply_publisher.sh [SOURCE_DIR]    (`make publisher`)
# Writes dist/publisher's identity into the files that must hold it as
# they are, for a source package or a reader: the maintainer and homepage
# of debian/control, the contact and holders of debian/copyright, the
# newest signature of debian/changelog, and the holder named in LICENSE and
# AUTHORS. Everything else takes it from the build.
set -euo pipefail
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
field() {
  local value
  value=$(sed -n "s/^$1: //p" "$tree/dist/publisher")
  [ -n "$value" ] || { echo "dist/publisher: no $1" >&2; exit 1; }
  # As sed's replacement: its own characters taken as they are.
  printf '%s' "$value" | sed -e 's/[\\&|]/\\&/g'
}
holder=$(field Copyright-Holder)
maintainer=$(field Maintainer)
homepage=$(field Homepage)
# The holder as LICENSE names it now, which AUTHORS names too.
old_holder=$(sed -nE '0,/^Copyright \(c\) /s/^Copyright \(c\) [0-9, -]+ //p' "$tree/LICENSE" |
  sed -e 's/[][\\.*^$|]/\\&/g')

sed -i -E -e "s|^Maintainer: .*|Maintainer: $maintainer|" \
  -e "s|^Homepage: .*|Homepage: $homepage|" "$tree/debian/control"
sed -i -E -e "s|^Upstream-Contact: .*|Upstream-Contact: $maintainer|" \
  -e "s|^(Copyright: [0-9, -]+ ).*|\\1$holder|" "$tree/debian/copyright"
sed -i -E "0,/^ -- /s|^ -- .*  ([A-Z][a-z][a-z], .*)| -- $maintainer  \\1|" "$tree/debian/changelog"
sed -i -E "0,/^Copyright \\(c\\) /s|^(Copyright \\(c\\) [0-9, -]+ ).*|\\1$holder|" "$tree/LICENSE"
if [ -n "$old_holder" ]; then
  sed -i "s|$old_holder|$holder|g" "$tree/AUTHORS"
fi
echo "dist/publisher's identity is written into debian/control, debian/copyright, debian/changelog, LICENSE and AUTHORS"
