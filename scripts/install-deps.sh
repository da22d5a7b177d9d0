#!/usr/bin/env bash
# Installs the Debian packages that building and testing quorvin on Linux
# needs, where they are missing. Idempotent; installing needs root.
set -euo pipefail

packages=(cmake g++ clang libclang-rt-14-dev libgtest-dev googletest binutils pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run as root to install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
