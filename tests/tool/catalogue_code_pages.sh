#!/usr/bin/env bash
# The gettext catalogues installed here, through translation files in the
# code page that an application in their language would use (its usual
# Windows code page) and in UTF-8: each one's PO file (msgunfmt) goes
# through import-po, check, export-po and msgfmt --check, and comes back
# compared message by message with the original. Every message must come
# back identical or be reported by import-po or export-po (a context, a
# character that the code page lacks, one that reads back as another); none
# may be left out for its length; check must find no fault of the code page
# and give no UTF-8 hint; msgfmt must take the PO file without a word about
# its charset. Prints, for each language, the catalogues and messages that
# went through, the identical ones and the reported ones by reason.
#
#   catalogue_code_pages.sh TOOL_DIR [--all [JOBS]]
#
# Without --all, a sample that CI runs in well under a minute: for each of
# a fixed set of languages (every kind of code page among them), its
# glib20 catalogue, or else its largest catalogue under 200 KiB. With
# --all, every catalogue of every language, JOBS at a time (default 4).
# Exit status 77 (skipped) without msgunfmt or with too few catalogues.
set -euo pipefail
export PATH="$1:$PATH"
shift
command -v msgunfmt >/dev/null || { echo "no msgunfmt: skipped"; exit 77; }
all=0 jobs=4
if [ "${1:-}" = --all ]; then all=1; jobs=${2:-4}; fi
export LC_ALL=C.UTF-8

root=/usr/share/locale
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The code page of a language's Windows applications; empty where Windows
# has none but Unicode (the languages of scripts that no code page holds).
usual_code_page() {
  local language=${1%%@*} modifier=
  [ "$1" != "$language" ] && modifier=${1#*@}
  case "${language%%_*}" in
    be) [ "$modifier" = latin ] && echo "" || echo CP1251 ;;
    ru | uk | bg | mk | kk | ky | tt | mn | tg | ba) echo CP1251 ;;
    sr) [ "$modifier" = latin ] || [ "$modifier" = Latn ] && echo CP1250 || echo CP1251 ;;
    uz) [ "$modifier" = cyrillic ] && echo CP1251 || echo CP1254 ;;
    pl | cs | sk | hu | sl | hr | ro | bs | sq) echo CP1250 ;;
    el) echo CP1253 ;;
    tr | az) echo CP1254 ;;
    he) echo CP1255 ;;
    ar | fa | ur | ug) echo CP1256 ;;
    lt | lv | et) echo CP1257 ;;
    vi) echo CP1258 ;;
    th) echo CP874 ;;
    ja) echo CP932 ;;
    ko) echo CP949 ;;
    zh)
      case "$language" in
        zh_TW | zh_HK | zh_Hant*) echo CP950 ;;
        *) echo CP936 ;;
      esac
      ;;
    af | ast | br | ca | cy | da | de | en | es | eu | fi | fo | fr | fur | fy | ga | gd | gl | gv | ia | id | \
      io | is | it | kl | ms | nb | nds | nl | nn | no | oc | pt | rm | sv | sw | tl | wa) echo CP1252 ;;
    *) echo "" ;;
  esac
}

# The entries of a PO file, one record each, without comments, in UTF-8.
entries() {
  msgconv --to-code=UTF-8 "$1" | msgcat --sort-output --no-location --no-wrap - | grep -v '^#'
}

# check_one MO CODE_PAGE OUT: one catalogue in one code page; writes a line
# "language catalogue code_page total identical context lacks reads_back
# other long problems" to OUT.
check_one() {
  local mo=$1 code_page=$2 out=$3 language dir name
  language=$(basename "$(dirname "$(dirname "$mo")")")
  name=$(basename "$mo" .mo)
  dir=$(mktemp -d "$work/one.XXXXXX")
  local problems=""
  # A catalogue without messages gives no PO file at all.
  if ! msgunfmt "$mo" 2>/dev/null | msgconv --to-code=UTF-8 -o "$dir/a.po" 2>/dev/null || [ ! -s "$dir/a.po" ]; then
    echo "$language $name $code_page unreadable" >>"$out"
    rm -rf "$dir"
    return 0
  fi
  local status=0
  quorvin import-po --charset "$code_page" -o "$dir/f.txt" "$dir/a.po" 2>"$dir/import.err" || status=$?
  [ "$status" -le 1 ] || problems+="import-po exit $status; "
  grep -q "254 bytes" "$dir/import.err" && problems+="left out for its length; "
  quorvin check "$dir/f.txt" >"$dir/check.out" 2>&1 || true
  if grep -E "looks saved as UTF-8|is not UTF-8|is no character of|broken double-byte|ends in the byte 5C|UTF-16|byte order mark|code page" \
      "$dir/check.out" >"$dir/check.bad"; then
    problems+="check: $(head -1 "$dir/check.bad"); "
  fi
  status=0
  quorvin export-po -o "$dir/b.po" "$dir/f.txt" 2>"$dir/export.err" || status=$?
  [ "$status" -le 1 ] || problems+="export-po exit $status: $(head -1 "$dir/export.err"); "
  if ! msgfmt --check -o /dev/null "$dir/b.po" 2>"$dir/msgfmt.err"; then
    problems+="msgfmt --check: $(grep -v warning "$dir/msgfmt.err" | head -1); "
  fi
  grep -q "portable" "$dir/msgfmt.err" && problems+="msgfmt: $(grep portable "$dir/msgfmt.err" | head -1); "
  entries "$dir/a.po" >"$dir/a" 2>/dev/null
  entries "$dir/b.po" >"$dir/b" 2>/dev/null
  # Records: entries split at blank lines; the header is the export's own.
  local total identical
  read -r total identical < <(awk 'BEGIN { RS = "" }
      FNR == 1 { file++ }
      /(^|\n)msgid ""\nmsgstr/ { next }
      file == 1 { original[$0] = 1; total++; next }
      { if ($0 in original) identical++ }
      END { print total + 0, identical + 0 }' "$dir/a" "$dir/b")
  local context lacks reads_back other long
  context=$(grep -c "left out: it has a context" "$dir/import.err" || true)
  lacks=$(sed -n 's/.* \([0-9][0-9]*\) of [0-9]* messages* could not be converted.*/\1/p' "$dir/import.err")
  reads_back=$(sed -n 's/.*(\([0-9][0-9]*\) of them would read back as other characters).*/\1/p' "$dir/import.err")
  lacks=$(( ${lacks:-0} - ${reads_back:-0} ))
  # Left out for other reasons; the PO header and the plural rule are no messages.
  other=$(( $(grep "left out:" "$dir/import.err" | grep -c -v -E "the PO header|the plural rule" || true) - context +
           $(grep -c -E "left out|not exported|written empty" "$dir/export.err" || true) ))
  long=$(grep -c "^:+ENGLISH:" "$dir/f.txt" || true)
  local reported=$(( context + lacks + ${reads_back:-0} + other ))
  if [ $(( total - identical )) -ne "$reported" ]; then
    problems+="$(( total - identical )) messages differ, $reported reported; "
  fi
  echo "$language $name $code_page $total $identical $context $lacks ${reads_back:-0} $other $long ${problems:-ok}" >>"$out"
  [ -z "$problems" ] || cp -r "$dir" "$work/failed-$language-$name-$code_page"
  rm -rf "$dir"
}
export -f check_one entries
export work

# The catalogues: "MO CODE_PAGE" lines.
list="$work/list"
: >"$list"
add() {
  local mo=$1 language page
  language=$(basename "$(dirname "$(dirname "$mo")")")
  page=$(usual_code_page "$language")
  [ -n "$page" ] && echo "$mo $page" >>"$list"
  echo "$mo UTF-8" >>"$list"
}
if [ "$all" = 1 ]; then
  for mo in "$root"/*/LC_MESSAGES/*.mo; do add "$mo"; done
else
  for language in fr de ru uk pl cs el tr he ar vi th ja ko zh_CN zh_TW ka hi; do
    dir="$root/$language/LC_MESSAGES"
    [ -d "$dir" ] || continue
    mo="$dir/glib20.mo"
    [ -f "$mo" ] || mo=$(find "$dir" -name '*.mo' -size -200k -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
    [ -n "$mo" ] && [ -f "$mo" ] && add "$mo"
  done
fi
[ "$(wc -l <"$list")" -ge 10 ] || { echo "fewer than 10 catalogues installed: skipped"; exit 77; }

results="$work/results"
: >"$results"
xargs -P "$jobs" -L 1 bash -c 'check_one "$0" "$1" "'"$results"'"' <"$list"

# Per language and code page: catalogues, messages, identical, reported by reason.
sort "$results" | awk '
  $4 == "unreadable" { unreadable++; next }
  { key = $1 " " $3; cat[key]++; total[key] += $4; same[key] += $5; ctx[key] += $6; lacks[key] += $7
    back[key] += $8; other[key] += $9; long[key] += $10
    if ($11 != "ok") {
      bad++
      problem = $0
      for (i = 1; i <= 10; i++) sub(/^[^ ]* /, "", problem)
      print "PROBLEM " $1 " " $2 " " $3 ": " problem
    } }
  END {
    for (k in cat) printf "%s: %d catalogues, %d messages, %d identical; reported: %d with a context, %d with characters the code page lacks, %d reading back as others, %d other; %d in joined blocks\n", k, cat[k], total[k], same[k], ctx[k], lacks[k], back[k], other[k], long[k] | "sort"
    close("sort")
    if (unreadable) print unreadable " catalogues without messages, or that msgunfmt cannot read, were passed over"
    exit bad > 0
  }'
