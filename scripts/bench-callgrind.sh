#!/usr/bin/env bash
# scripts/bench-callgrind.sh BUILD [BUILD...]: instructions per lookup, hits and misses, counted by callgrind
# in each build's bench/quorvin_lookup_instructions: exact and repeatable, whatever else the machine runs.
# SIZES (1000 10000 100000 1000000) are the generated catalogues, REAL (the converted ones that DATA holds;
# empty for none) the installed ones; LIMIT (100000) lookups of each kind at most. DATA: as for bench-compare.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/bench-callgrind.sh BUILD [BUILD...]   (build directories holding bench/quorvin_lookup_instructions)" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "bench-callgrind: valgrind is missing (scripts/install-bench-deps.sh)" >&2; exit 2; }
sizes="${SIZES:-1000 10000 100000 1000000}"
data="${DATA:-build/default/bench/data}"
limit="${LIMIT:-100000}"
builds=()
for build in "$@"; do
  build="$(cd "$build" && pwd)"
  [ -x "$build/bench/quorvin_lookup_instructions" ] ||
    { echo "bench-callgrind: no $build/bench/quorvin_lookup_instructions" >&2; exit 2; }
  builds+=("$build")
done
# shellcheck disable=SC2086  # SIZES is a list
bench/prepare_data.sh "$data" $sizes --real >/dev/null
if [ -n "${REAL+set}" ]; then
  read -r -a real <<<"$REAL"
else
  mapfile -t real < "$data/real/names.txt"
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One row a catalogue: for each build, instructions per hit and per miss.
printf '%-14s' catalogue
for build in "${builds[@]}"; do printf ' %22s' "$(basename "$build") hit/miss"; done
echo
catalogues=()
for n in $sizes; do catalogues+=("--size=$n"); done
for name in "${real[@]}"; do catalogues+=("--real=$name"); done
for catalogue in "${catalogues[@]}"; do
  printf '%-14s' "${catalogue#--*=}"
  for build in "${builds[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --collect-atstart=no \
      --toggle-collect='*LookUpHits*' --toggle-collect='*LookUpMisses*' \
      "$build/bench/quorvin_lookup_instructions" --data="$data" "$catalogue" --limit="$limit" \
      >"$out/counts.txt" 2>"$out/valgrind.log" ||
      { echo; echo "bench-callgrind: $build failed on $catalogue:" >&2; tail -5 "$out/valgrind.log" >&2; exit 1; }
    read -r hits misses < <(sed -E 's/.*: ([0-9]+) hits, ([0-9]+) misses.*/\1 \2/' "$out/counts.txt")
    callgrind_annotate --inclusive=yes "$out/callgrind.out" >"$out/annotated.txt"
    per() {  # per FUNCTION COUNT: the function's inclusive instructions over COUNT
      local ir
      ir="$(grep -m1 "::$1(" "$out/annotated.txt" | awk '{gsub(",", "", $1); print $1}')"
      if [ "$2" -gt 0 ] && [ -n "$ir" ]; then awk -v ir="$ir" -v n="$2" 'BEGIN { printf "%.0f", ir / n }'; else printf -- -; fi
    }
    printf ' %22s' "$(per LookUpHits "$hits") / $(per LookUpMisses "$misses")"
  done
  echo
done
echo "instructions per lookup (callgrind), the lookup loop's few included; at most $limit lookups of each kind"
