#!/usr/bin/env bash
# Builds everything (library, example hosts, tests) and runs the example host
# on the example translation file, then on a pseudo-translation of it, then
# the C++ host, then the host for a user whose language is Canadian French.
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
# The user's own language, fr_CA.UTF-8: the host loads lang-fr-CA.txt over
# lang-fr.txt, and the messages that the first lacks come from the second.
root="$PWD"
languages="$(mktemp -d)"
trap 'rm -rf "$languages"' EXIT
cp examples/lang.txt "$languages/lang-fr.txt"
cp examples/lang-fr-CA.txt "$languages/lang-fr-CA.txt"
(cd "$languages" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=fr_CA.UTF-8 "$root/build/default/examples/host")
echo
build/default/tools/quorvin dump --layer examples/lang.txt examples/lang-fr-CA.txt
echo
build/default/tools/quorvin check --stats examples/lang.txt || true
