#!/bin/sh
# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) for a scratch build of the
# DLL: the line reader and its line-feed marking are compiled with -msse2,
# everything else as the shipped DLL is. That is the DLL that a choice made
# at run time would give on a CPU with SSE2, less the one test per 64 KiB
# block that the choice costs.
case "$*" in
  *table/read/line_reader.cpp*|*table/read/newline_marks.cpp*) exec "$@" -msse2 ;;
esac
exec "$@"
