#!/usr/bin/env bash
# The whole test suite: the Linux build and its tests (with clang-tidy's
# advice on the library and the tool, printed, never failing), the same in a
# Release build (the build type most users pick), the tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the concurrency tests under
# ThreadSanitizer, a bounded run of every fuzz target, and the 32-bit Windows
# DLL with its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

stage() { printf '\n== %s\n' "$*"; }

scripts/install-deps.sh
scripts/install-bench-deps.sh  # the benchmarks' smoke test runs with the tests
scripts/install-tool-deps.sh

stage "Linux"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

stage "clang-tidy over src/ and tools/ (advice: it never fails the run)"
JOBS="$jobs" scripts/tidy.sh

stage "Linux, Release (GCC)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

stage "Linux, AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

stage "Linux, ThreadSanitizer (concurrency)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan

stage "Fuzzing (bounded, fixed seed)"
scripts/fuzz.sh

if [ -x scripts/test-windows.sh ]; then
  stage "Windows (32-bit DLL under Wine)"
  scripts/test-windows.sh
fi

stage "all tests passed"
