#!/usr/bin/env bash
# The Windows stage of the test suite: installs the cross compiler and Wine
# where they are missing, builds the 32-bit DLL and its tests with the
# windows preset, and runs them under Wine in a prefix of their own
# (build/windows/wine). Extra arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-windows-deps.sh
cmake --preset windows "$@" >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
