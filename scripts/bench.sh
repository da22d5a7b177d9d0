#!/usr/bin/env bash
# Runs the benchmarks against the peers and prints two tables of ratios: the
# Linux library against glibc's dgettext, a hash map, Qt's QTranslator,
# Boost.Locale, fgets and snprintf, on
# the generated catalogues and on the five largest French catalogues that the
# machine has installed; and the 32-bit DLL under Wine against 32-bit peers
# (bench/win32/dll_bench.cpp), with two scratch builds of the DLL that use
# SSE2 beside it. Writes both tables, with the machine, to bench/results.md,
# and the scaling plot to bench/scaling.svg.
#
#   scripts/bench.sh                  the full run, a quarter of an hour
#   REPETITIONS=3 scripts/bench.sh    fewer repetitions (default 9)
#   JOBS=6 scripts/bench.sh           build jobs (default: every core)
#   DLL=0 scripts/bench.sh            the Linux table only
#
# The catalogues (about 700 MB) and the private locale are made once, under
# build/default/bench/data; the installed catalogues are converted again
# when they or the converter change.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${REPETITIONS:-9}"
jobs="${JOBS:-$(nproc)}"

scripts/install-bench-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target quorvin_bench

data="$PWD/build/default/bench/data"
out="$PWD/build/default/bench/results"
mkdir -p "$out"
rm -f "$out"/*.json
bench/prepare_data.sh "$data" 1000 10000 100000 1000000 --hostile --real
mapfile -t real < "$data/real/names.txt"

run() {
  local name="$1"
  shift
  echo "bench: $name"
  build/default/bench/quorvin_bench --data="$data" "$@" \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt"
}

# Each catalogue's lookups, and its formatting, in a process of its own:
# glibc keeps what dgettext has found in one tree per process (see
# bench/main.cpp).
for n in 1000 10000 100000 1000000; do run "lookup-$n" --part=lookup --sizes="$n"; done
for name in "${real[@]}"; do run "lookup-$name" --part=lookup --sizes= --real="$name"; done
for n in 1000 10000 100000 1000000; do run "format-$n" --part=format --sizes="$n"; done
run load --part=load
# Each size's memory figures in a process of its own too: a load reuses the
# memory that earlier loads freed, and that shows as no resident memory.
for n in 1000 10000 100000 1000000; do run "memory-$n" --part=memory --sizes="$n"; done
for n in 1000 10000 100000 1000000; do run "memory-boost-$n" --part=memory-boost --sizes="$n"; done

dll_json=()
if [ "${DLL:-1}" != 0 ]; then
  # The DLL as shipped, and two scratch builds that use SSE2: in the line
  # reader alone (what choosing at run time would give) and everywhere
  # (-msse2 for the whole DLL). All three load in one process.
  scripts/install-windows-deps.sh
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs" --target quorvin quorvin_dll_bench
  scratch=(-DQUORVIN_BUILD_TESTS=OFF -DQUORVIN_BUILD_EXAMPLES=OFF -DQUORVIN_INSTALL=OFF)
  cmake --preset windows -B build/windows-sse2-reader "${scratch[@]}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/bench/win32/sse2_in_reader.sh" >/dev/null
  cmake --preset windows -B build/windows-sse2 "${scratch[@]}" -DCMAKE_CXX_FLAGS=-msse2 >/dev/null
  for variant in sse2-reader sse2; do
    cmake --build "build/windows-$variant" -j "$jobs" --target quorvin
    cp "build/windows-$variant/bin/quorvin.dll" "build/windows/bin/quorvin-$variant.dll"
  done

  export WINEPREFIX="$PWD/build/windows/wine" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] || wineboot --init
  echo "bench: the DLL under Wine"
  (cd build/windows/bin && wine quorvin_dll_bench.exe --data="$data" --real="$(IFS=,; echo "${real[*]}")" \
     --variant=sse2-reader=quorvin-sse2-reader.dll --variant=sse2=quorvin-sse2.dll \
     --repetitions="$repetitions" --min-time=0.2 --out="$out/dll.json.tmp" >"$out/dll.txt")
  mv "$out/dll.json.tmp" "$out/dll.json"
  dll_json=(--dll "$out/dll.json")
fi

echo
linux_json=()
for f in "$out"/*.json; do [ "$f" = "$out/dll.json" ] || linux_json+=("$f"); done
python3 bench/report.py bench/results.md bench/scaling.svg "${linux_json[@]}" "${dll_json[@]}" \
  --real "$data/real/summary.txt"
