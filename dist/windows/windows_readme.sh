#!/usr/bin/env bash
# The README.txt of the Windows downloads, written for Windows players: the
# parts of README.md marked for it (between "<!-- windows-readme: NAME -->"
# and "<!-- /windows-readme -->"), in the order a Windows player needs them,
# as plain text for Notepad, and the home page that the software centres'
# listing names. Every fact keeps its one home in README.md.
#   windows_readme.sh README.md METAINFO.xml.in VERSION >README.txt
set -euo pipefail
readme=$1
metainfo=$2
version=$3
parts="intro windows keys story two-players window settings"
home=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[ -n "$home" ] || { echo "windows_readme.sh: $metainfo names no home page" >&2; exit 1; }

awk -v parts="$parts" -v version="$version" -v home="$home" '
  function underline(text, mark,   line) {
    line = ""
    while (length(line) < length(text)) line = line mark
    return line
  }
  # Markdown to plain text: no code marks, bold or pictures; headings
  # underlined; code blocks indented.
  function plain(line,   text) {
    if (line ~ /^```/) { fenced = !fenced; return "\001" }
    if (fenced) return "    " line
    if (line ~ /^!\[/) return "\001"
    gsub(/`/, "", line)
    gsub(/\*\*/, "", line)
    if (line ~ /^#+ /) {
      text = line
      sub(/^#+ /, "", text)
      return text "\n" underline(text, "-")
    }
    return line
  }
  /^<!-- windows-readme: [a-z-]+ -->$/ {
    name = $3
    if (name in text) { print "windows_readme.sh: part " name " is marked twice" > "/dev/stderr"; bad = 1 }
    text[name] = ""
    next
  }
  /^<!-- \/windows-readme -->$/ { name = ""; next }
  name != "" {
    line = plain($0)
    if (line != "\001") text[name] = text[name] line "\n"
  }
  END {
    if (fenced) { print "windows_readme.sh: a code block is not closed" > "/dev/stderr"; exit 1 }
    title = "tavek " version
    printf "%s\n%s\n\n", title, underline(title, "=")
    count = split(parts, order, " ")
    for (i = 1; i <= count; i++) {
      if (!(order[i] in text)) {
        print "windows_readme.sh: README.md marks no part " order[i] > "/dev/stderr"
        exit 1
      }
      part = text[order[i]]
      sub(/^\n+/, "", part)
      sub(/\n+$/, "\n", part)
      printf "%s\n", part
    }
    printf "Home page: %s\n", home
    exit bad
  }
' "$readme"
