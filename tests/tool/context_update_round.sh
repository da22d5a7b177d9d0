#!/usr/bin/env bash
# An update round on a real catalogue with contexts, against msgmerge on the
# PO file itself. The French GTK 3 catalogue (half of its messages with a
# context) becomes a PO file (msgunfmt) and a translation file (import-po);
# a new release of the application is made of its POT file: messages dropped,
# changed, moved to another context, given a context, and new ones with and
# without a context. gettext's own round is msgmerge on the PO file; quorvin's
# is quorvin update on the translation file, and export-po + msgmerge +
# import-po by hand, which must give the same file. The translation file,
# exported again, must hold exactly msgmerge's entries: the same messages
# kept, fuzzy (with the same proposals and previous texts and contexts),
# untranslated and obsolete. The counts are printed, with and without a
# context. Exit status 77 (skipped) without msgunfmt or the catalogue.
#   context_update_round.sh TOOL_DIR [CATALOGUE.mo]
set -euo pipefail
export PATH="$1:$PATH"
mo=${2:-/usr/share/locale/fr/LC_MESSAGES/gtk30.mo}
command -v msgunfmt >/dev/null || { echo "no msgunfmt: skipped"; exit 77; }
[ -f "$mo" ] || { echo "no $mo (scripts/install-tool-deps.sh installs it): skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "context update round: $*"; exit 1; }

msgunfmt "$mo" | msgconv --to-code=UTF-8 -o fr.po
msgfilter -i fr.po -o messages.pot --keep-header sed -e d
# The new release: of the old messages, every 17th dropped, every 13th
# changed, every 11th with a context moved to another one, every 19th
# without a context given one; two new messages.
msgcat --no-wrap messages.pot | awk 'BEGIN { RS = ""; ORS = "\n\n" }
  NR == 1 { print; next }
  NR % 17 == 0 { next }
  {
    context = $0 ~ /(^|\n)msgctxt /
    if (NR % 13 == 0) sub(/(^|\n)msgid "/, "&Now: ")
    else if (NR % 11 == 0 && context) sub(/(^|\n)msgctxt "/, "&new ")
    else if (NR % 19 == 0 && !context) sub(/(^|\n)msgid "/, "msgctxt \"added\"\n&")
    print
  }
  END {
    print "msgctxt \"toolbar\"\nmsgid \"A brand new button\"\nmsgstr \"\""
    print "msgid \"A brand new message\"\nmsgstr \"\""
  }' >new.pot

# gettext on the PO file.
msgmerge --quiet --previous --no-wrap -o merged.po fr.po new.pot

# quorvin update, and the same three steps by hand.
quorvin import-po --charset UTF-8 -o lang.txt fr.po
cp lang.txt by-hand.txt
quorvin export-po --charset UTF-8 -o old.po by-hand.txt
msgmerge --quiet --previous --no-wrap -o by-hand.po old.po new.pot
quorvin import-po --charset UTF-8 -o by-hand.txt by-hand.po
update=$(quorvin update --charset UTF-8 lang.txt new.pot)
same() { tail -n +2 "$1" | grep -v '^#header PO-Revision-Date:'; }
diff <(same by-hand.txt) <(same lang.txt) >/dev/null || fail "quorvin update and export-po + msgmerge + import-po differ"

# The translation file's messages against msgmerge's, entry by entry: what
# the files hold of the PO entries (export-po adds references to its own
# lines and placeholder comments, which msgmerge takes from the POT file).
quorvin export-po --charset UTF-8 -o back.po lang.txt
entries() {
  msgcat --sort-output --no-wrap --no-location "$1" | awk 'BEGIN { RS = ""; ORS = "\n\n" } NR > 1' |
    grep -v '^#\. placeholders: '
}
diff <(entries merged.po) <(entries back.po) >entries.diff || {
  head -40 entries.diff
  fail "the translation file's messages differ from msgmerge's ($(grep -c '^[<>]' entries.diff) lines)"
}

# The counts: translated, fuzzy, untranslated and obsolete, with a context
# and in all.
count() {  # FILE: the four counts of its messages with a context, then of all
  local file=$1 kind with all
  for kind in "--translated --no-fuzzy --no-obsolete" "--only-fuzzy --no-obsolete" "--untranslated --no-obsolete" \
              "--only-obsolete"; do
    # shellcheck disable=SC2086
    msgattrib $kind --no-wrap "$file" -o part.po
    [ -s part.po ] || { printf '0/0 '; continue; }
    awk 'BEGIN { RS = "" }
         /(^|\n)msgid ""\nmsgstr/ { next }  # the header
         { all++; if ($0 ~ /(^|\n)(#~ )?msgctxt /) with++ }
         END { printf "%d/%d ", with, all }' part.po
  done
}
gettext_counts=$(count merged.po)
quorvin_counts=$(count back.po)
[ "$gettext_counts" = "$quorvin_counts" ] || fail "counts differ: msgmerge $gettext_counts, quorvin $quorvin_counts"
read -r translated fuzzy untranslated obsolete <<<"$gettext_counts"
echo "$(basename "$mo"): $(grep -c '^msgctxt' fr.po) of $(($(grep -c '^msgid' fr.po) - 1)) messages with a context;" \
     "new POT $(($(grep -c '^msgid' new.pot) - 1)) messages"
echo "msgmerge on the PO file and quorvin alike (with a context/all): kept $translated, fuzzy $fuzzy," \
     "untranslated $untranslated, obsolete $obsolete"
echo "quorvin update: ${update#lang.txt: }"
