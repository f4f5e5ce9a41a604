#!/usr/bin/env bash
# Runs each fuzz target for SECONDS seconds from its seed corpus in the
# repository, keeping what it finds in build-fuzz/corpus/, and prints a line
# a target: executions per second and the corpus it ended with. A crash, a
# leak, a hang of one input or undefined behaviour stops it with status 1 and
# leaves the input in build-fuzz/artifacts/. Each target is one process on one
# core, so the targets run side by side, as many at once as there are cores
# (JOBS to say otherwise).
#   fuzz/run.sh BUILD_DIR SECONDS TARGET...
set -euo pipefail
build=$1
seconds=$2
shift 2
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=${JOBS:-$(nproc)}
mkdir -p "$build/artifacts"

fuzz_one() {
  local target=$1
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$corpus" "$root/fuzz/corpus/$target" >"$build/fuzz_$target.log" 2>&1
}

# Starts every target, never more than `jobs` at once, and notes which ended
# in failure.
declare -A pid_of
failed=()
running=0
for target in "$@"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz_$target: $seconds s"
  fuzz_one "$target" &
  pid_of[$target]=$!
  running=$((running + 1))
done
for target in "$@"; do
  wait "${pid_of[$target]}" || failed+=("$target")
done

for target in "${failed[@]}"; do
  tail -n 60 "$build/fuzz_$target.log"
  echo "fuzz_$target failed; the input is in $build/artifacts/"
done
((${#failed[@]} == 0)) || exit 1

for target in "$@"; do
  log="$build/fuzz_$target.log"
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  # The last status line: "#N DONE cov: C ft: F corp: UNITS/SIZE ...".
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$done_line")
  printf '%-18s %9s execs/s %11s runs  coverage %5s  corpus %s inputs/bytes\n' \
    "fuzz_$target" "$execs" "$runs" "$cov" "$corp"
done
