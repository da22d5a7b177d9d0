#!/usr/bin/env bash
# Builds everything (library, example hosts, tests) and runs the example host
# on the example translation file, then on a pseudo-translation of it, then
# the C++ host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-tool-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
echo
build/default/examples/host examples/lang.txt
echo
# The pseudo-translation names UTF-8, and writes its accented forms in it.
build/default/examples/host examples/pseudo.txt
echo
build/default/examples/host_cpp examples/lang.txt
echo
build/default/tools/quorvin check --stats examples/lang.txt || true
