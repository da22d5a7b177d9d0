#!/usr/bin/env bash
# Installs the Debian packages that the benchmarks need, where they are
# missing: Google Benchmark, gettext (msgfmt, and glibc's dgettext to compare
# with), the locale sources for a private fr_FR.UTF-8 made with localedef,
# Python for the catalogue generator, gnuplot for the plot, and the two
# translation libraries that the lookups are also compared with: Qt 5
# (QTranslator, and lconvert to make its .qm catalogues) and Boost.Locale;
# and valgrind, whose callgrind counts the lookups' instructions
# (scripts/bench-callgrind.sh). Idempotent; installing needs root.
set -euo pipefail
exec "$(dirname "$0")/apt-install.sh" libbenchmark-dev gettext locales python3 gnuplot-nox \
  qtbase5-dev qttools5-dev-tools libboost-locale-dev valgrind
