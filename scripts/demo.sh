#!/usr/bin/env bash
# Builds everything (library, example host, tests) and runs the example host
# on the example translation file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-tool-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
echo
build/default/examples/host examples/lang.txt
echo; build/default/tools/quorvin check --stats examples/lang.txt || true
