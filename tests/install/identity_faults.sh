#!/usr/bin/env bash
# usage: identity_faults.sh
# identity.sh, on small copies of the files it reads: each case changes one
# thing and the check must pass or fail as the case says, naming the file
# at fault. The publisher's identity changed in dist/publisher alone is
# caught; once `make publisher` has written it, the check passes.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fixture() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/dist" "$work/tree/debian" "$work/tree/docs"
  cp "$source_dir/dist/publisher" "$source_dir/dist/apply_publisher.sh" "$work/tree/dist/"
  for file in debian/control debian/copyright debian/changelog LICENSE AUTHORS README.md; do
    cp "$source_dir/$file" "$work/tree/$file"
  done
  printf 'A guide that names no publisher.\n' >"$work/tree/docs/GUIDE.md"
}
new_identity() {
  sed -i -e 's|^Maintainer: .*|Maintainer: Ann Smith <ann@tavek.test>|' \
    -e 's|^Homepage: .*|Homepage: https://tavek.test/|' \
    -e 's|^Copyright-Holder: .*|Copyright-Holder: Ann Smith \& Bo Jones|' "$work/tree/dist/publisher"
}

# Each case: its name, what it does to the fixture, whether the check passes,
# and words its complaint must hold.
# A stand-in address, put together so that this file holds none.
stand_in="example.""org/tavek/"
case_as_it_is() { :; }
case_a_stand_in_in_a_guide() { echo "Home: https://$stand_in" >>"$work/tree/docs/GUIDE.md"; }
case_another_homepage_in_control() { sed -i 's|^Homepage: .*|Homepage: https://tavek.test/|' "$work/tree/debian/control"; }
case_another_signature() { sed -i '0,/^ -- /s|^ -- [^<]*<[^>]*>| -- Bo <bo@tavek.test>|' "$work/tree/debian/changelog"; }
case_an_identity_not_written() { new_identity; }
case_an_identity_written() {
  new_identity
  "$work/tree/dist/apply_publisher.sh" "$work/tree" >/dev/null
}
case_a_value_copied_into_a_guide() {
  new_identity
  "$work/tree/dist/apply_publisher.sh" "$work/tree" >/dev/null
  echo 'Written by Ann Smith & Bo Jones.' >>"$work/tree/docs/GUIDE.md"
}
cases=(
  "as_it_is|pass|"
  "a_stand_in_in_a_guide|fail|docs/GUIDE.md:2:$stand_in"
  "another_homepage_in_control|fail|debian/control: Homepage"
  "another_signature|fail|debian/changelog: the newest entry's signature"
  "an_identity_not_written|fail|LICENSE: the holder"
  "an_identity_written|pass|"
  "a_value_copied_into_a_guide|fail|docs/GUIDE.md:2:Ann Smith & Bo Jones"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name outcome words <<<"$row"
  fixture
  "case_$name"
  status=0
  said=$("$source_dir/tests/install/identity.sh" "$work/tree" 2>&1) || status=$?
  if [ "$outcome" = pass ] && [ "$status" != 0 ]; then
    echo "$name: the check failed: $said" >&2
    failed=1
  elif [ "$outcome" = fail ] && [ "$status" = 0 ]; then
    echo "$name: the check passed" >&2
    failed=1
  elif [ -n "$words" ] && ! grep -qF -- "$words" <<<"$said"; then
    echo "$name: the complaint does not say \"$words\": $said" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "${#cases[@]} cases: the check passed and failed where it should"
