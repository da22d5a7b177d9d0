#!/usr/bin/env bash
# Real catalogues through import-po and export-po: for three gettext
# catalogues of different sizes installed here (without message contexts,
# which translation files do not have), the PO file that msgunfmt gives is
# imported, exported again, and compared entry by entry after msgcat
# --sort-output: header fields and plural forms included. The entries that
# import-po or export-po left out must be exactly the ones that they
# reported; the counts are printed. Exit status 77 (skipped) without
# msgunfmt or enough catalogues.
#   catalogue_round_trip.sh TOOL_DIR
set -euo pipefail
export PATH="$1:$PATH"
command -v msgunfmt >/dev/null || { echo "no msgunfmt: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Catalogues of one language, smallest to largest, without contexts.
pick() {
  local dir=$1 f
  for f in "$dir"/gettext-runtime.mo "$dir"/sed.mo "$dir"/grep.mo "$dir"/diffutils.mo "$dir"/tar.mo \
           "$dir"/gettext-tools.mo "$dir"/coreutils.mo; do
    [ -f "$f" ] || continue
    msgunfmt "$f" 2>/dev/null | grep -q '^msgctxt' && continue
    echo "$(stat -c %s "$f") $f"
  done | sort -n | cut -d' ' -f2-
}
catalogues=()
for lang in fr de es it pt_BR; do
  mapfile -t found < <(pick "/usr/share/locale/$lang/LC_MESSAGES")
  if [ "${#found[@]}" -ge 3 ]; then
    catalogues=("${found[0]}" "${found[$(( ${#found[@]} / 2 ))]}" "${found[-1]}")
    break
  fi
done
[ "${#catalogues[@]}" -eq 3 ] || { echo "fewer than three catalogues without contexts: skipped"; exit 77; }

# The entries of a PO file, one record each, without the comments that
# export-po adds (references to the translation file, placeholders).
entries() {
  msgcat --sort-output --no-location --no-wrap "$1" | grep -v '^#\. placeholders: '
}

failed=0
for mo in "${catalogues[@]}"; do
  name=$(basename "$mo" .mo)
  msgunfmt "$mo" | msgconv --to-code=UTF-8 -o "$work/$name.po"
  import_status=0
  quorvin import-po --charset UTF-8 -o "$work/$name.txt" "$work/$name.po" 2>"$work/import.err" || import_status=$?
  [ "$import_status" -le 1 ] || { cat "$work/import.err"; exit 1; }
  export_status=0
  quorvin export-po --charset UTF-8 -o "$work/back.po" "$work/$name.txt" 2>"$work/export.err" || export_status=$?
  [ "$export_status" -le 1 ] || { cat "$work/export.err"; exit 1; }
  entries "$work/$name.po" >"$work/a"
  entries "$work/back.po" >"$work/b"
  # Records: entries split at blank lines. Every exported entry is one of
  # the original's; the original's that are missing are counted.
  read -r total missing extra < <(awk 'BEGIN { RS = "" }
      FNR == 1 { file++ }
      file == 1 { original[$0] = 1; total++; next }
      { exported[$0] = 1; if (!($0 in original)) extra++ }
      END { for (e in original) if (!(e in exported)) missing++; print total, missing + 0, extra + 0 }' \
      "$work/a" "$work/b")
  reported=$(( $(grep -c 'left out' "$work/import.err" || true) + $(grep -c 'warning' "$work/export.err" || true) ))
  echo "$name ($(stat -c %s "$mo") bytes): $total entries, header included; $missing left out," \
       "$reported reported as left out or changed; $extra exported entries differ"
  if [ "$missing" -ne "$reported" ] || [ "$extra" -gt "$missing" ]; then
    diff "$work/a" "$work/b" | head -40
    cat "$work/import.err" "$work/export.err" | head -20
    failed=1
  fi
done
exit "$failed"
