#!/usr/bin/env bash
# usage: install_clean_uninstall.sh BUILD_DIR
# `make install PREFIX=... && make clean && make uninstall`, as a player
# types it, into a scratch prefix: the uninstall finds what the install put
# there although the build is gone, and leaves the prefix as it was, the
# folders the install made removed and those that were there before kept.
# The build is this test's own and already made, so the Makefile runs in a
# scratch copy whose `build` is a link to it (which `make clean` removes as
# it would the folder), and the install's rebuild of the game is left out
# (MAKE=true).
set -euo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
tree=$work/tree
prefix=$work/prefix
mkdir -p "$tree/fuzz" "$tree/debian"
cp "$source_dir/Makefile" "$tree/"
cp -r "$source_dir/cmake" "$tree/"
cp "$source_dir/fuzz/CMakeLists.txt" "$tree/fuzz/"
cp "$source_dir/debian/changelog" "$tree/debian/"
ln -s "$build_dir" "$tree/build"
run_make() { make -s --no-print-directory -C "$tree" "$@" PREFIX="$prefix" MAKE=true </dev/null; }
listing() { (cd "$prefix" && find . | sort); }

# The prefix already holds a folder of the game's layout and another
# program's menu entry.
mkdir -p "$prefix/share/applications" "$prefix/games"
printf '[Desktop Entry]\nName=other\n' >"$prefix/share/applications/other.desktop"
listing >"$work/before.list"

run_make install >"$work/install.log" 2>&1 || fail "make install failed: $(cat "$work/install.log")"
[ -x "$prefix/games/tavek" ] || fail "make install put no program in $prefix/games"
[ -s "$prefix/lib/tavek/installed-files.txt" ] || fail "the install kept no record in $prefix/lib/tavek"
run_make clean
[ ! -e "$tree/build" ] || fail "make clean left the build"
[ -e "$build_dir" ] || fail "make clean followed the link to the test's build"
said=$(run_make uninstall 2>&1) || fail "make uninstall after make clean failed: $said"
listing | diff "$work/before.list" - >&2 || fail "make uninstall did not leave $prefix as it was"

# Nothing is left to uninstall, and the uninstall says where it looked.
set +e
said=$(run_make uninstall 2>&1)
status=$?
set -e
[ "$status" != 0 ] || fail "a second make uninstall ended with status 0"
grep -qF "Nothing to uninstall" <<<"$said" && grep -qF "$prefix/lib/tavek/installed-files.txt" <<<"$said" ||
  fail "a second make uninstall did not say what it missed: $said"
echo "installed into $prefix, cleaned and uninstalled: the prefix is as it was"
