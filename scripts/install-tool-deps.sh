#!/usr/bin/env bash
# Installs the Debian packages that the quorvin command-line tool and its
# tests need, where they are missing: libffi and libgettextpo to build it,
# gettext (msgfmt, xgettext) for its tests. Idempotent; installing needs root.
set -euo pipefail

packages=(libffi-dev libgettextpo-dev gettext pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-tool-deps: run as root to install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
