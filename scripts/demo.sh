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
# The pseudo-translation uses Windows-1252 bytes; show them in the terminal's UTF-8.
build/default/examples/host examples/pseudo.txt | iconv -f CP1252 -t UTF-8
echo
build/default/examples/host_cpp examples/lang.txt
echo
build/default/tools/quorvin check --stats examples/lang.txt || true
