#!/usr/bin/env bash
# Runs the benchmarks against the peers (glibc's dgettext, a hash map, fgets,
# snprintf), prints the table of ratios and writes it, with the machine it ran
# on, to bench/results.md, and the scaling plot to bench/scaling.svg.
#
#   scripts/bench.sh                  the full run, a few minutes
#   REPETITIONS=3 scripts/bench.sh    fewer repetitions (default 9)
#
# The catalogues (about 700 MB) and the private locale are made once, under
# build/default/bench/data.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${REPETITIONS:-9}"

scripts/install-bench-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target quorvin_bench

data=build/default/bench/data
out=build/default/bench/results
mkdir -p "$out"
rm -f "$out"/*.json
bench/prepare_data.sh "$data" 1000 10000 100000 1000000 --hostile

run() {
  local name="$1"
  shift
  echo "bench: $name"
  build/default/bench/quorvin_bench --data="$data" "$@" \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt"
}

# Each lookup size in a process of its own: glibc keeps what dgettext has
# found in one tree per process (see bench/main.cpp).
for n in 1000 10000 100000 1000000; do run "lookup-$n" --part=lookup --sizes="$n"; done
run format --part=format --sizes=100000
run load --part=load
# Each size's memory figures in a process of its own too: a load reuses the
# memory that earlier loads freed, and that shows as no resident memory.
for n in 1000 10000 100000 1000000; do run "memory-$n" --part=memory --sizes="$n"; done

echo
python3 bench/report.py bench/results.md bench/scaling.svg "$out"/*.json
