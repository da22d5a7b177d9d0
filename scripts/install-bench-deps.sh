#!/usr/bin/env bash
# Installs the Debian packages that the benchmarks need, where they are
# missing: Google Benchmark, gettext (msgfmt, and glibc's dgettext to compare
# with), the locale sources for a private fr_FR.UTF-8 made with localedef,
# Python for the catalogue generator and gnuplot for the plot. Idempotent;
# installing needs root.
set -euo pipefail

packages=(libbenchmark-dev gettext locales python3 gnuplot-nox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-bench-deps: run as root to install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
