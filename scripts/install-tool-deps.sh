#!/usr/bin/env bash
# Installs the Debian packages that the quorvin command-line tool and its
# tests need, where they are missing: libffi and libgettextpo to build it,
# gettext (msgfmt, msgunfmt, xgettext, msgmerge: quorvin update runs it) for
# its tests and its update command, libglib2.0-data, libgtk-3-common and
# libgtk2.0-common, whose catalogues (Arabic among them, with six plural
# forms; most of their messages with a context) the checks of plural
# messages and of messages with a context against the C library read, and
# man-db with groff-base, with which a test reads the tool's installed man
# page. Idempotent; installing needs root.
set -euo pipefail
exec "$(dirname "$0")/apt-install.sh" libffi-dev libgettextpo-dev gettext libglib2.0-data libgtk-3-common \
  libgtk2.0-common pkg-config man-db groff-base
