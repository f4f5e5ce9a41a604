#!/bin/sh
# What the Windows build runs on this machine (the art tool, the tests) runs
# through wine. A program that fails is named with its status, since wine can
# end one before it has written a word.
#   run_under_wine.sh WINE PROGRAM [ARGUMENT...]
wine=$1
shift
"$wine" "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "run_under_wine.sh: $1 ended with status $status under wine" >&2
fi
exit "$status"
