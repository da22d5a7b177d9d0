#!/usr/bin/env bash
# Installs what the 32-bit Windows build and its tests need, where it is
# missing: the mingw-w64 cross compiler, Wine with its 32-bit part, and the
# GoogleTest sources that the cross build compiles. Idempotent; installing
# needs root.
set -euo pipefail

packages=(cmake g++-mingw-w64-i686 googletest wine wine32:i386)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
need_i386=false
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=true
[ ${#missing[@]} -eq 0 ] && ! $need_i386 && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-windows-deps: run as root to install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if $need_i386; then dpkg --add-architecture i386; fi
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
