#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each one over
# its seed corpus in fuzz/corpus/<name> for a fixed number of inputs from a
# fixed seed, so that a run finds the same things every time. New inputs go
# to a scratch corpus, never into the repository.
#
#   scripts/fuzz.sh                 the bounded CI run (about a minute each)
#   scripts/fuzz.sh reader 1e8      a longer campaign on one target
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

declare -A runs=([reader]=400000 [unescape]=2000000 [pseudo]=2000000 [format]=250000)
targets=("${!runs[@]}")
if [ $# -ge 1 ]; then targets=("$1"); [ $# -ge 2 ] && runs[$1]=$(printf '%.0f' "$2"); fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  (
    build/fuzz/fuzz/fuzz_"$t" -seed=1 -runs="${runs[$t]}" -max_total_time=600 -max_len=4096 \
      -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$scratch/$t-" "$scratch/$t" "fuzz/corpus/$t" >"$scratch/$t.log" 2>&1
  ) &
done
for job in $(jobs -p); do wait "$job" || status=1; done
for t in "${targets[@]}"; do
  runs_done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$t.log" | grep -o '[0-9]*$' || echo 0)
  if grep -q -E 'ERROR|invariant broken|differs|SUMMARY' "$scratch/$t.log"; then
    echo "fuzz_$t: FAILED after $runs_done inputs"; tail -40 "$scratch/$t.log"
    ls "$scratch"/"$t"-* 2>/dev/null && cp "$scratch"/"$t"-* . 2>/dev/null || true
    status=1
  else
    echo "fuzz_$t: $runs_done inputs, no finding"
  fi
done
exit $status
