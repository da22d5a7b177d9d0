#!/usr/bin/env bash
# scripts/bench-callgrind.sh BUILD [BUILD...]: instructions per lookup, hits and misses, counted by callgrind
# in each build's bench/quorvin_lookup_instructions: exact and repeatable, whatever else the machine runs.
# SIZES (1000 10000 100000 1000000) are the generated catalogues, REAL (the converted ones that DATA holds;
# empty for none) the installed ones; LIMIT (100000) lookups of each kind at most. DATA: as for bench-compare.sh.
# CACHE=1 adds the data reads that miss a simulated 32 KiB first-level cache and an 8 MiB last-level one
# (instructions / D1 misses / LL misses).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/bench-callgrind.sh BUILD [BUILD...]   (build directories holding bench/quorvin_lookup_instructions)" >&2
  exit 2
fi
scripts/install-bench-deps.sh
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
cache=()
show=Ir
if [ "${CACHE:-0}" = 1 ]; then
  # shellcheck disable=SC2054  # the commas are valgrind's
  cache=(--cache-sim=yes --D1=32768,8,64 --LL=8388608,16,64)
  show=Ir,D1mr,DLmr
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One row a catalogue: for each build, instructions per hit and per miss.
printf '%-14s' catalogue
for build in "${builds[@]}"; do printf ' %28s' "$(basename "$build") hit  miss"; done
echo
catalogues=()
for n in $sizes; do catalogues+=("--size=$n"); done
for name in "${real[@]}"; do catalogues+=("--real=$name"); done
for catalogue in "${catalogues[@]}"; do
  printf '%-14s' "${catalogue#--*=}"
  for build in "${builds[@]}"; do
    valgrind --tool=callgrind "${cache[@]}" --callgrind-out-file="$out/callgrind.out" --collect-atstart=no \
      --toggle-collect='*LookUpHits*' --toggle-collect='*LookUpMisses*' \
      "$build/bench/quorvin_lookup_instructions" --data="$data" "$catalogue" --limit="$limit" \
      >"$out/counts.txt" 2>"$out/valgrind.log" ||
      { echo; echo "bench-callgrind: $build failed on $catalogue:" >&2; tail -5 "$out/valgrind.log" >&2; exit 1; }
    read -r hits misses < <(sed -E 's/.*: ([0-9]+) hits, ([0-9]+) misses.*/\1 \2/' "$out/counts.txt")
    callgrind_annotate --inclusive=yes --show="$show" "$out/callgrind.out" >"$out/annotated.txt"
    per() {  # per FUNCTION COUNT: the function's inclusive events over COUNT, joined by slashes
      local line
      line="$(grep -m1 "::$1(" "$out/annotated.txt" || true)"
      if [ "$2" -gt 0 ] && [ -n "$line" ]; then
        # Each event's figure, then its share in brackets (or a dot for none).
        awk -v n="$2" -v events="${show//[^,]/}" '{
          out = ""; k = 0
          for (i = 1; k <= length(events) && i <= NF; ++i) {
            if ($i ~ /^\(/) continue
            v = $i; gsub(",", "", v); if (v == ".") v = 0
            out = out (k ? "/" : "") sprintf(k ? "%.2f" : "%.0f", v / n); ++k
          }
          printf "%s", out }' <<<"$line"
      else
        printf -- -
      fi
    }
    printf ' %28s' "$(per LookUpHits "$hits")  $(per LookUpMisses "$misses")"
  done
  echo
done
echo "per lookup (callgrind; $show), the lookup loop's few instructions included; at most $limit lookups of each kind"
