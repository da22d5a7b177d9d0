#!/usr/bin/env bash
# scripts/tidy.sh [BUILD_DIR]: the checks of .clang-tidy over the library
# (src/) and the tool (tools/), JOBS (default: every core) files at a time,
# from the compile commands of BUILD_DIR (default build/default, which the
# default preset configures with them). Prints what the checks find, and
# exits 0 whatever they find: they are advice to read, not a gate.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
jobs="${JOBS:-$(nproc)}"

if ! command -v run-clang-tidy >/dev/null; then
  echo "tidy: run-clang-tidy is not installed (scripts/install-deps.sh installs it)"
  exit 0
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON)"
  exit 0
fi
# The compile commands are GCC's: the flags that clang does not know are
# left to it to ignore. A header's warning shows once, however many files
# include it.
report="$(run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/src/" "$PWD/tools/" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' || true)"
warnings="$(grep -E '^/.*: warning: ' <<<"$report" | sed "s|^$PWD/||" | sort -u || true)"
if [ -z "$warnings" ]; then
  echo "tidy: no warnings in src/ and tools/"
  exit 0
fi
echo "$warnings"
echo "tidy: $(wc -l <<<"$warnings") warnings in src/ and tools/ (advice: the run goes on)"
