#!/usr/bin/env bash
# scripts/bench-compare.sh BASE_BUILD NEW_BUILD [NEW_BUILD...]: quorvin's load, lookup and format times in two
# or more builds, run interleaved REPETITIONS (9) times, and each median of each new build over the base; fails
# past GATE (5) % worse. SIZES, REAL, DATA: see below.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/bench-compare.sh BASE_BUILD NEW_BUILD [NEW_BUILD...]   (build directories holding bench/quorvin_bench)" >&2
  exit 2
fi
builds=()
for build in "$@"; do
  build="$(cd "$build" && pwd)"
  [ -x "$build/bench/quorvin_bench" ] || { echo "bench-compare: no $build/bench/quorvin_bench" >&2; exit 2; }
  builds+=("$build")
done
repetitions="${REPETITIONS:-9}"
sizes="${SIZES:-100000 1000000}"
# The converted catalogues whose lookups are measured too (names in DATA/real/names.txt; none unless given).
read -r -a real <<<"${REAL:-}"
data="${DATA:-build/default/bench/data}"
gate="${GATE:-5}"
min_time="${MIN_TIME:-0.5}"
out="${OUT:-${builds[1]}/bench/compare}"

# shellcheck disable=SC2086  # SIZES is a list
if [ ${#real[@]} -gt 0 ]; then bench/prepare_data.sh "$data" $sizes --real; else bench/prepare_data.sh "$data" $sizes; fi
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
  order=("${!builds[@]}")
  # Every other repetition runs the builds in the other order.
  ((r % 2)) || mapfile -t order < <(printf '%s\n' "${order[@]}" | tac)
  for side in "${order[@]}"; do
    build="${builds[$side]}"
    # Each lookup catalogue in a process of its own, as scripts/bench.sh runs them.
    for n in $sizes; do
      run "$build" "$side-$r" "lookup-$n" --part=lookup --sizes="$n" --benchmark_filter='^find/.*/quorvin/'
    done
    for name in "${real[@]}"; do
      run "$build" "$side-$r" "lookup-$name" --part=lookup --sizes= --real="$name" --benchmark_filter='^find/.*/quorvin/'
    done
    run "$build" "$side-$r" load --part=load --sizes="$size_list" --benchmark_filter="^load/quorvin/($size_alternatives)\$"
    run "$build" "$side-$r" format --part=format --sizes="$size_list" --benchmark_filter='^format/quorvin'
  done
done

python3 - "$out" "$gate" "${builds[@]}" <<'EOF'
import glob, json, os, statistics, sys
out, gate, builds = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
times = {}  # (build's place, benchmark) -> CPU times (as scripts/bench.sh reports), one a repetition
for path in glob.glob(os.path.join(out, "*.json")):
    side = int(os.path.basename(path).split("-")[0])
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            times.setdefault((side, b["name"]), []).append((b["cpu_time"], b["time_unit"]))
names = sorted({name for _, name in times})
for side, build in enumerate(builds):
    print(f"{'base' if side == 0 else 'new ' + str(side)}: {build}")
header = f"{'benchmark':32} {'base':>12}"
for side in range(1, len(builds)):
    header += f" {'new ' + str(side):>12} {'new/base':>9}"
print(header)
failed = []
for name in names:
    base = [t for t, _ in times.get((0, name), [])]
    if not base:
        print(f"{name:32} missing in the base")
        failed.append(name)
        continue
    unit = times[(0, name)][0][1]
    line, flag = f"{name:32} {statistics.median(base):10.4g}{unit:>2}", ""
    for side in range(1, len(builds)):
        new = [t for t, _ in times.get((side, name), [])]
        if not new:
            line += f" {'missing':>12} {'':>9}"
            failed.append(name)
            continue
        ratio = statistics.median(new) / statistics.median(base)
        if ratio > 1 + gate / 100:
            flag = "  worse than the gate"
            failed.append(name)
        line += f" {statistics.median(new):10.4g}{unit:>2} {ratio:9.3f}"
    print(line + flag)
print(f"medians of {min(len(v) for v in times.values())} interleaved runs a build; CPU times, so below 1 is faster")
sys.exit(1 if failed else 0)
EOF
