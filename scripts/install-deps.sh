#!/usr/bin/env bash
# Installs the Debian packages that building and testing quorvin on Linux
# needs, where they are missing: the compilers (clang for the sanitizer and
# fuzzing builds), CMake, GoogleTest, binutils and pkg-config for the module
# and install tests, and clang-tidy for scripts/tidy.sh. Idempotent;
# installing needs root.
set -euo pipefail
exec "$(dirname "$0")/apt-install.sh" cmake g++ clang libclang-rt-14-dev libgtest-dev googletest \
  binutils pkg-config clang-tidy
