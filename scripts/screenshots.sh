#!/usr/bin/env bash
# Screenshots of the example Win32 host (examples/win32) under Wine, in an X
# server of their own (Xvfb): for English (a user of en-US, for whom the host
# has no file), for each of its translation files, for a user of fr-CA (its
# lang-fr-CA.txt over lang-fr.txt, the texts that the first lacks falling
# back to French) and for its built-in texts (a resource loaded from
# memory), the main window, its File menu dropped down, the quit question
# and the About box, as PNG files in DIR (default docs/screenshots, where
# the pictures of the docs live):
#   DIR/LANG-VIEW.png   LANG: en fr ru pseudo stars fr-CA built-in
#                       VIEW: main menu quit about
# and the Russian file converted from code page 1252, as a host that does
# not ask the file for its code page shows it on a Western system:
#   DIR/ru-cp1252-VIEW.png   VIEW: main about
# Each picture is cut to the host's windows.
#
#   scripts/screenshots.sh [DIR]
#
# The host is built with the windows preset unless QUORVIN_WIN32_HOST names
# the program. Wine runs in a prefix of the script's own under the build
# tree (QUORVIN_SCREENSHOT_PREFIX, default build/windows/wine-screenshots);
# nothing outside the build tree and DIR changes.
set -euo pipefail

if [ -z "${QUORVIN_XVFB:-}" ]; then
  exec "$(dirname "$0")/with-xvfb.sh" "$0" "$@"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
host="${QUORVIN_WIN32_HOST:-}"
if [ -z "$host" ]; then
  (cd "$root" && cmake --preset windows >/dev/null &&
    cmake --build --preset windows --target quorvin_win32 >/dev/null)
  host="$root/build/windows/bin/quorvin_win32.exe"
fi
texts="$root/examples/win32"

export WINEPREFIX="${QUORVIN_SCREENSHOT_PREFIX:-$root/build/windows/wine-screenshots}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# with_wine SECONDS COMMAND...: a Wine command, with a time limit. Wine
# takes its ANSI code page and the user's UI language from the locale, not
# from the prefix's registry (it rewrites that at each start): en_US and
# fr_CA give 1252, the host's code page, whichever locales the machine has.
# LOCALE, en_US.UTF-8 unless set, is the user's.
with_wine() {
  local limit="$1"
  shift
  env LC_ALL="${LOCALE:-en_US.UTF-8}" timeout "$limit" "$@"
}

work="$(mktemp -d)"
trap 'timeout 20 wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  with_wine 300 wineboot --init
fi
# No window manager runs here: Wine draws the title bars and frames itself,
# as Windows would.
with_wine 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

# shot LANG VIEW [ARGUMENT...]: one run of the host, one picture; the
# arguments are the host's: its translation file or --built-in, options.
shot() {
  local name="$1-$2" view="$2" ready="$work/ready" left top right bottom waited=0 program
  shift 2
  rm -f "$ready"
  with_wine 120 wine "$host" "$@" --show "$view" --ready "$ready" &
  program=$!
  while [ ! -s "$ready" ]; do
    if ! kill -0 "$program" 2>/dev/null || [ "$waited" -ge 600 ]; then
      echo "screenshots: $name: the host did not come up" >&2
      kill "$program" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  read -r left top right bottom < <(tr -d '\r' <"$ready")
  timeout 60 import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$out/$name.png"
  rm -f "$ready"  # the host ends when its ready file goes
  wait "$program" || true
  echo "$out/$name.png"
}

for lang in en fr ru pseudo stars fr-CA built-in; do
  LOCALE=""
  case "$lang" in
    en) set -- ;;  # the user's language, en-US: no file for it
    fr-CA) set --; LOCALE=fr_CA.UTF-8 ;;
    built-in) set -- --built-in ;;
    *) set -- "$texts/lang-$lang.txt" ;;
  esac
  for view in main menu quit about; do
    shot "$lang" "$view" "$@"
  done
done
for view in main about; do
  shot ru-cp1252 "$view" "$texts/lang-ru.txt" --code-page 1252
done
