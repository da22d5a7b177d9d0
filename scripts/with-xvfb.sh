#!/usr/bin/env bash
# Runs a command under an X server of its own: a virtual framebuffer (Xvfb)
# on a display number that the server picks itself among the free ones
# (-displayfd), so that runs side by side never take the same one. The
# server ends with the command; the command's exit status is the script's.
#   with-xvfb.sh COMMAND [ARG...]
# QUORVIN_XVFB_SCREEN sets the screen (default 1024x768x24).
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: with-xvfb.sh COMMAND [ARG...]" >&2
  exit 2
fi
work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 "${QUORVIN_XVFB_SCREEN:-1024x768x24}" -nolisten tcp \
  3>"$work/display" 2>"$work/log" &
server=$!
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server writes its display number once it accepts clients.
for _ in $(seq 300); do
  if grep -q . "$work/display" 2>/dev/null || ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.1
done
display="$(head -n 1 "$work/display" 2>/dev/null || true)"
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$work/log" >&2
  exit 1
fi

status=0
DISPLAY=":$display" QUORVIN_XVFB=1 "$@" || status=$?
exit "$status"
