#!/usr/bin/env bash
# usage: man_page.sh MAN_PAGE TAVEK CHANGELOG
# The manual page renders without a warning and names every flag that
# `tavek --help` lists, every window setting and every file of the game, and
# it is the page of this version, dated as its newest changelog entry is.
set -euo pipefail
page=$1
tavek=$2
changelog=$3
fail() {
  echo "$*" >&2
  exit 1
}
export LC_ALL=C MANWIDTH=100
warnings=$(man -l --warnings=all "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l warns: $warnings"
text=$(man -l "$page" 2>/dev/null | col -b)

for flag in $("$tavek" --help | grep -oE -- '(^| |\[)--?[a-z][a-z-]*' | tr -d ' [' | sort -u); do
  grep -qF -- "$flag" <<<"$text" || fail "the manual page does not list $flag"
done
for word in NAME SYNOPSIS OPTIONS KEYS FILES FOLDERS "EXIT STATUS" \
  Text.VKD Scores.VKD tavek.conf XDG_DATA_HOME XDG_CONFIG_HOME .local/share/tavek \
  "aspect" "fullscreen" "volume" "mute" "scale" F11 F12 Esc Backspace; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not say $word"
done
version=$("$tavek" --version)
grep -qF -- "$version" <<<"$text" || fail "the manual page is not of $version"
# The day the newest entry was signed, as its signature writes it.
signed=$(grep -m1 '^ -- ' "$changelog" | sed -E 's/.*  [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) .*/\1/')
day=$(date -u -d "$signed" +%F) || fail "the newest entry of $changelog has no date: $signed"
footer=$(tail -n 3 <<<"$text")
grep -qF -- "$day" <<<"$footer" || fail "the manual page is not dated $day, as $changelog is: $footer"
echo "the manual page renders, lists every flag and is dated $day"
