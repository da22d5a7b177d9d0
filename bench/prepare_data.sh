#!/usr/bin/env bash
# The benchmark's inputs, made where they are missing or out of date:
#   prepare_data.sh DIR N [N ...] [--hostile] [--real]
# DIR/N/ the catalogues of N pairs (generate_catalogue.py), DIR/hostile/ the
# hostile shapes, DIR/locpath/fr_FR.UTF-8 a private locale for dgettext, made
# with localedef so that no system locale archive is needed or touched, and,
# where lconvert is installed, DIR/qm/DOMAIN.qm each catalogue for Qt.
# --real: DIR/real/NAME/ the five largest French catalogues that the machine
# has installed (/usr/share/locale/fr/LC_MESSAGES/NAME.mo, by file size),
# converted by convert_catalogue.py; DIR/real/names.txt names them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="$1"
shift
mkdir -p "$dir"

for tool in python3 msgfmt msgunfmt localedef; do
  command -v "$tool" >/dev/null || { echo "prepare_data: $tool is missing; run scripts/install-bench-deps.sh" >&2; exit 1; }
done
if [ ! -f /usr/share/i18n/locales/fr_FR ]; then
  echo "prepare_data: no locale sources (Debian package locales); run scripts/install-bench-deps.sh" >&2
  exit 1
fi

# A catalogue is current when its stamp names the generator that wrote it.
stamp="$(sha256sum "$here/generate_catalogue.py" | cut -c1-16)"
real=0
for what in "$@"; do
  [ "$what" = --real ] && { real=1; continue; }
  target="$dir/$what"
  [ "$what" = --hostile ] && target="$dir/hostile"
  if [ "$(cat "$target/.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "prepare_data: generating $what"
    python3 "$here/generate_catalogue.py" "$dir" "$what"
    echo "$stamp" > "$target/.stamp"
  fi
done

if [ "$real" = 1 ]; then
  mapfile -t installed < <(ls -S /usr/share/locale/fr/LC_MESSAGES/*.mo 2>/dev/null | head -n 5)
  if [ "${#installed[@]}" -eq 0 ]; then
    echo "prepare_data: no French catalogue in /usr/share/locale/fr/LC_MESSAGES" >&2
    exit 1
  fi
  # Current when the converter and the chosen files (their names, sizes and
  # times) are those that the stamp records.
  real_stamp="$( (cat "$here/convert_catalogue.py" "$here/generate_catalogue.py"; ls -l --time-style=+%s "${installed[@]}") \
                 | sha256sum | cut -c1-16)"
  if [ "$(cat "$dir/real/.stamp" 2>/dev/null)" != "$real_stamp" ]; then
    echo "prepare_data: converting ${installed[*]##*/}"
    rm -rf "$dir/real"
    python3 "$here/convert_catalogue.py" "$dir" "${installed[@]}" | sed "s/^/prepare_data: /"
    echo "$real_stamp" > "$dir/real/.stamp"
  fi
fi

# Qt's catalogues, from the same .po files that msgfmt compiled for gettext
# and Boost.Locale. The target language keeps plural forms, which lconvert
# drops without it.
if command -v lconvert >/dev/null; then
  mkdir -p "$dir/qm"
  for what in "$@"; do
    case "$what" in
      --hostile) ;;
      --real) while read -r name; do
                po="$dir/real/$name/catalogue.po" qm="$dir/qm/quorvin-real-$name.qm"
                [ "$qm" -nt "$po" ] || lconvert -target-language fr -i "$po" -o "$qm"
              done < "$dir/real/names.txt" ;;
      *) po="$dir/$what/catalogue.po" qm="$dir/qm/quorvin-bench-$what.qm"
         [ "$qm" -nt "$po" ] || lconvert -target-language fr -i "$po" -o "$qm" ;;
    esac
  done
fi

if [ ! -f "$dir/locpath/fr_FR.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
  mkdir -p "$dir/locpath"
  localedef -i fr_FR -f UTF-8 "$dir/locpath/fr_FR.UTF-8"
fi
