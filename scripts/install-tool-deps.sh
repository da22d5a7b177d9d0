#!/usr/bin/env bash
# Installs the Debian packages that the quorvin command-line tool and its
# tests need, where they are missing: libffi and libgettextpo to build it,
# gettext (msgfmt, msgunfmt, xgettext, msgmerge: quorvin update runs it) for
# its tests and its update command, and libglib2.0-data, whose
# catalogues (Arabic among them, with six plural forms) the check of plural
# messages against the C library reads, and man-db with groff-base, with
# which a test reads the tool's installed man page. Idempotent; installing
# needs root.
set -euo pipefail
exec "$(dirname "$0")/apt-install.sh" libffi-dev libgettextpo-dev gettext libglib2.0-data pkg-config \
  man-db groff-base
