#!/usr/bin/env bash
# Installs what the 32-bit Windows build and its tests need, where it is
# missing: the mingw-w64 cross compiler, Wine with its 32-bit part, the
# GoogleTest sources that the cross build compiles, llvm-dlltool (llvm) for
# the MSVC import library, clang and lld-link (lld) for the release zip's
# host of the MSVC ABI, and for the GUI host's tests and screenshots an X
# server without a screen (Xvfb) and ImageMagick.
# Idempotent; installing needs root.
set -euo pipefail

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-windows-deps: run as root to add the i386 architecture for Wine" >&2
    exit 1
  fi
  dpkg --add-architecture i386
fi
exec "$(dirname "$0")/apt-install.sh" cmake g++-mingw-w64-i686 googletest wine wine32:i386 \
  llvm clang lld xvfb imagemagick python3
