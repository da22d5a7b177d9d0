#!/usr/bin/env bash
# The benchmark's inputs, made where they are missing or out of date:
#   prepare_data.sh DIR N [N ...] [--hostile]
# DIR/N/ the catalogues of N pairs (generate_catalogue.py), DIR/hostile/ the
# hostile shapes, DIR/locpath/fr_FR.UTF-8 a private locale for dgettext, made
# with localedef so that no system locale archive is needed or touched.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="$1"
shift
mkdir -p "$dir"

for tool in python3 msgfmt localedef; do
  command -v "$tool" >/dev/null || { echo "prepare_data: $tool is missing; run scripts/install-bench-deps.sh" >&2; exit 1; }
done
if [ ! -f /usr/share/i18n/locales/fr_FR ]; then
  echo "prepare_data: no locale sources (Debian package locales); run scripts/install-bench-deps.sh" >&2
  exit 1
fi

# A catalogue is current when its stamp names the generator that wrote it.
stamp="$(sha256sum "$here/generate_catalogue.py" | cut -c1-16)"
for what in "$@"; do
  target="$dir/$what"
  [ "$what" = --hostile ] && target="$dir/hostile"
  if [ "$(cat "$target/.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "prepare_data: generating $what"
    python3 "$here/generate_catalogue.py" "$dir" "$what"
    echo "$stamp" > "$target/.stamp"
  fi
done

if [ ! -f "$dir/locpath/fr_FR.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
  mkdir -p "$dir/locpath"
  localedef -i fr_FR -f UTF-8 "$dir/locpath/fr_FR.UTF-8"
fi
