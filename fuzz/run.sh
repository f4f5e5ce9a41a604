#!/usr/bin/env bash
# Runs each fuzz target for SECONDS seconds from its seed corpus in the
# repository, keeping what it finds in build-fuzz/corpus/, and prints a line
# a target: executions per second and the corpus it ended with. A crash, a
# leak, a hang of one input or undefined behaviour stops it with status 1 and
# leaves the input in build-fuzz/artifacts/.
#   fuzz/run.sh BUILD_DIR SECONDS TARGET...
set -euo pipefail
build=$1
seconds=$2
shift 2
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$build/artifacts"
summary=""
for target in "$@"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: $seconds s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target failed; the input is in $build/artifacts/"
    exit 1
  fi
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  # The last status line: "#N DONE cov: C ft: F corp: UNITS/SIZE ...".
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$done_line")
  summary+=$(printf '%-18s %9s execs/s %11s runs  coverage %5s  corpus %s inputs/bytes' \
    "fuzz_$target" "$execs" "$runs" "$cov" "$corp")$'\n'
done
printf '%s' "$summary"
