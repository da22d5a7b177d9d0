#!/usr/bin/env bash
# Installs the Debian packages that the quorvin command-line tool and its
# tests need, where they are missing: libffi and libgettextpo to build it,
# gettext (msgfmt, xgettext) for its tests. Idempotent; installing needs root.
set -euo pipefail
exec "$(dirname "$0")/apt-install.sh" libffi-dev libgettextpo-dev gettext pkg-config
