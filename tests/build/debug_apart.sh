#!/usr/bin/env bash
# usage: debug_apart.sh PROGRAM DEBUG_FILE
# The program `make play` starts holds no debug sections and no symbol
# table, as the packaged one; its debug sections are all in DEBUG_FILE,
# which the program's debug link names, so that gdb still finds them.
set -euo pipefail
program=$1
debug_file=$2
fail() {
  echo "$*" >&2
  exit 1
}
sections=$(readelf -S --wide "$program")
held=$(grep -oE '\.(debug_|zdebug_)[a-z_]*|\.symtab' <<<"$sections" | tr '\n' ' ' || true)
[ -z "$held" ] || fail "$program holds $held"

link=$(readelf --string-dump=.gnu_debuglink "$program" 2>/dev/null | sed -n 's/^ *\[ *0\] *//p')
[ "$link" = "$(basename "$debug_file")" ] || fail "$program links to \"$link\", not to $debug_file"
[ "$(basename "$(dirname "$debug_file")")" = .debug ] && [ "$(dirname "$(dirname "$debug_file")")" -ef "$(dirname "$program")" ] ||
  fail "$debug_file is not in the .debug folder beside $program, where gdb looks"
kept=$(readelf -S --wide "$debug_file" 2>/dev/null)
grep -qE '\.debug_info' <<<"$kept" || fail "$debug_file holds no debug sections"
grep -qE '\.symtab' <<<"$kept" || fail "$debug_file holds no symbol table"
echo "$(basename "$program") is $(stat -c %s "$program") bytes; its debug sections are in $debug_file"
