#!/usr/bin/env bash
# scripts/bench-compare.sh BASE_BUILD NEW_BUILD: quorvin's load, lookup and format times in two builds, run interleaved
# REPETITIONS (9) times, and each median of new over base; fails past GATE (5) % worse. SIZES, DATA: see below.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/bench-compare.sh BASE_BUILD NEW_BUILD   (build directories holding bench/quorvin_bench)" >&2
  exit 2
fi
base="$(cd "$1" && pwd)"
new="$(cd "$2" && pwd)"
repetitions="${REPETITIONS:-9}"
sizes="${SIZES:-100000 1000000}"
data="${DATA:-build/default/bench/data}"
gate="${GATE:-5}"
min_time="${MIN_TIME:-0.5}"
out="${OUT:-$new/bench/compare}"

for build in "$base" "$new"; do
  [ -x "$build/bench/quorvin_bench" ] || { echo "bench-compare: no $build/bench/quorvin_bench" >&2; exit 2; }
done
# shellcheck disable=SC2086  # SIZES is a list
bench/prepare_data.sh "$data" $sizes
mkdir -p "$out"
rm -f "$out"/*.json "$out"/*.log

size_list="$(echo $sizes | tr ' ' ',')"
size_alternatives="$(echo $sizes | tr ' ' '|')"
run() {  # run BUILD TAG NAME ARGS...: one process, its results in OUT/TAG-NAME.json
  local build="$1" tag="$2" name="$3"
  shift 3
  "$build/bench/quorvin_bench" --data="$data" "$@" --benchmark_min_time="$min_time" \
    --benchmark_out="$out/$tag-$name.json" --benchmark_out_format=json >"$out/$tag-$name.log" 2>&1 ||
    { echo "bench-compare: $build/bench/quorvin_bench failed ($name):" >&2; tail -5 "$out/$tag-$name.log" >&2; exit 1; }
}

for ((r = 1; r <= repetitions; ++r)); do
  echo "bench-compare: repetition $r of $repetitions"
  for side in base new; do
    build="$base"
    [ "$side" = new ] && build="$new"
    # Each lookup size in a process of its own, as scripts/bench.sh runs them.
    for n in $sizes; do
      run "$build" "$side-$r" "lookup-$n" --part=lookup --sizes="$n" --benchmark_filter='^find/.*/quorvin/'
    done
    run "$build" "$side-$r" load --part=load --sizes="$size_list" --benchmark_filter="^load/quorvin/($size_alternatives)\$"
    run "$build" "$side-$r" format --part=format --sizes="$size_list" --benchmark_filter='^format/quorvin'
  done
done

python3 - "$out" "$gate" <<'EOF'
import glob, json, os, statistics, sys
out, gate = sys.argv[1], float(sys.argv[2])
times = {}  # (side, benchmark) -> CPU times (as scripts/bench.sh reports), one a repetition
for path in glob.glob(os.path.join(out, "*.json")):
    side = os.path.basename(path).split("-")[0]
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            times.setdefault((side, b["name"]), []).append((b["cpu_time"], b["time_unit"]))
names = sorted({name for _, name in times})
print(f"{'benchmark':32} {'base':>12} {'new':>12} {'new/base':>9}")
failed = []
for name in names:
    base = [t for t, _ in times.get(("base", name), [])]
    new = [t for t, _ in times.get(("new", name), [])]
    if not base or not new:
        print(f"{name:32} missing on one side")
        failed.append(name)
        continue
    unit = times[("base", name)][0][1]
    ratio = statistics.median(new) / statistics.median(base)
    flag = "  worse than the gate" if ratio > 1 + gate / 100 else ""
    if flag:
        failed.append(name)
    print(f"{name:32} {statistics.median(base):10.4g}{unit:>2} {statistics.median(new):10.4g}{unit:>2} {ratio:9.3f}{flag}")
print(f"medians of {min(len(v) for v in times.values())} interleaved runs a side; CPU times, so below 1 is faster")
sys.exit(1 if failed else 0)
EOF
