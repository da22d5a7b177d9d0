#!/usr/bin/env bash
# An update round as a translator makes it, with the real xgettext and
# msgmerge: the example host's sources change (a message changed with and
# one without arguments, two dropped, two added, the plural message kept),
# a new POT file is extracted with the recipe of docs/translators.md, and
# the example translation file is brought up to date, once with gettext's
# tools (export-po, msgmerge, import-po) and once with quorvin update. Both
# give the same file: unchanged texts keep their translations, changed ones
# get proposals in comments beside empty blocks, new ones empty blocks, and
# dropped ones stay as comments.
#   update_round.sh SOURCE_DIR TOOL_DIR
set -euo pipefail
source_dir=$1
export PATH="$2:$PATH"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp -r "$source_dir/examples" .
fail() { echo "update round: $*"; exit 1; }

# The new release of the host.
sed -i -e 's/"The file %1:s is in %2:s"/"The file %1:s is in the folder %2:s"/' \
       -e 's/"Are you sure you want to quit?"/"Are you sure you want to quit now?"/' \
       -e '/N_("Quit"),/d' -e '/Say("%1:d%% of %2:s done"/d' \
       -e 's/^    N_("Recent files"),/&\n    N_("Export..."),/' \
       -e 's/^  Say("%1:d files", 12);/  Say("%1:s was saved", "notes.txt");\n&/' examples/host.c
for text in 'in the folder' 'quit now' 'Export...' 'was saved'; do
  grep -qF "$text" examples/host.c || fail "the sources were not changed: $text"
done
# The recipe's extraction: its xgettext line.
awk '/<!-- xgettext recipe -->/ {found=1; next}
     found && /^```sh/ {inside=1; next}
     inside && /^quorvin/ {exit}
     inside {print}' "$source_dir/docs/translators.md" >extract.sh
bash -euo pipefail extract.sh
[ -s messages.pot ] || fail "xgettext made no messages.pot"

# A translation file made from the POT file exports with a complete header.
quorvin import-po messages.pot -o new.txt
quorvin export-po --language fr new.txt -o new.po
msgfmt --check -o /dev/null new.po 2>msgfmt.err
[ ! -s msgfmt.err ] || fail "msgfmt --check: $(cat msgfmt.err)"

# With gettext's tools.
cp examples/lang.txt lang.txt
quorvin export-po lang.txt -o fr.po
msgmerge --quiet --previous -o fr.po fr.po messages.pot
quorvin import-po fr.po -o lang.txt
cp lang.txt by-gettext.txt

# With quorvin update.
cp examples/lang.txt lang.txt
out=$(quorvin update lang.txt messages.pot)
expected='lang.txt: 9 translated, 3 fuzzy (proposals in "# fuzzy:" comments, not yet used), 4 untranslated, 2 no longer used (kept at the end of the file in "#~" comments).'
[ "$out" = "$expected" ] || fail "quorvin update printed: $out"
same() { tail -n +2 "$1" | grep -v '^#header PO-Revision-Date:'; }
diff <(same by-gettext.txt) <(same lang.txt) || fail "quorvin update and gettext's tools differ"

# The pairs: unchanged texts keep their translations, with arguments or
# without, plural forms included.
table=$(quorvin dump lang.txt)
for pair in '"Save" -> "Enregistrer"' '"%1:s has %2:d new messages" -> "%2:d nouveaux messages pour %1:s"' \
            '"%1:lu new file" -> "%1:lu nouveau fichier" | "%1:lu nouveaux fichiers"' \
            '"Export..." -> "Export..."' '"%1:s was saved" -> "%1:s was saved"' \
            '"The file %1:s is in the folder %2:s" -> "The file %1:s is in the folder %2:s"' \
            '"Are you sure you want to quit now?" -> "Are you sure you want to quit now?"'; do
  grep -qxF -- "$pair" <<<"$table" || fail "not in the table: $pair"$'\n'"$table"
done
# The messages with a context keep theirs, and the one in the context that
# the file lacks gets a proposal from the others, as msgmerge finds one.
for pair in '"Open" (context "menu") -> "Ouvrir"' '"Open" (context "file state") -> "Ouvert"' \
            '"Open" (context "toolbar") -> "Open"'; do
  grep -qxF -- "$pair" <<<"$table" || fail "not in the table: $pair"$'\n'"$table"
done
grep -qzF -- $'# fuzzy: Ouv' lang.txt || fail "no proposal for the toolbar's Open"
for dropped in '"Quit"' '"%1:d%% of %2:s done"'; do
  if grep -qF -- "$dropped ->" <<<"$table"; then fail "still in the table: $dropped"; fi
done
# The comments: proposals before the changed texts' empty blocks, dropped
# texts with their translations at the end.
expect_lines() {
  local text; text=$(cat)
  grep -qzF -- "$text" lang.txt || fail "lang.txt lacks:"$'\n'"$text"$'\n'"$(cat lang.txt)"
}
expect_lines <<'TEXT'
#| msgid The file %1:s is in %2:s
# fuzzy: Dans %2:s se trouve le fichier %1:s
:ENGLISH:
The file %1:s is in the folder %2:s

:TRANSLATED:

TEXT
expect_lines <<'TEXT'
#| msgid Are you sure you want to quit?
# fuzzy: Voulez-vous vraiment quitter ?
:ENGLISH:
Are you sure you want to quit now?
TEXT
expect_lines <<'TEXT'
#~ msgid Quit
#~ msgstr Quitter

#~ msgid %1:d%% of %2:s done
#~ msgstr %2:s : %1:d %% fait
TEXT
# check finds nothing new: the example's own mistake, and the fuzzy
# proposals at most.
quorvin check lang.txt >check.out || true
if grep -v -e 'does not fit its English text "%1:d files"' -e 'fuzzy' check.out; then
  fail "check reports more than it did"
fi

# The translator accepts one proposal and the sources do not change: a
# second round keeps everything, the other proposal included.
awk '/^# fuzzy: Voulez-vous/ {next} /^#\| msgid Are you sure/ {next}
     {print} /^Are you sure you want to quit now\?$/ {getline; print; getline; print; print "Voulez-vous vraiment quitter maintenant ?"}' \
  lang.txt >accepted.txt
mv accepted.txt lang.txt
quorvin update lang.txt messages.pot >/dev/null
table=$(quorvin dump lang.txt)
grep -qxF '"Are you sure you want to quit now?" -> "Voulez-vous vraiment quitter maintenant ?"' <<<"$table" ||
  fail "the accepted proposal was lost"$'\n'"$table"
grep -qF '# fuzzy: Dans %2:s se trouve le fichier %1:s' lang.txt || fail "the other proposal was lost"
grep -qF '#~ msgstr Quitter' lang.txt || fail "a dropped text's translation was lost"
echo "update round: unchanged, changed, added and dropped messages come through both ways alike"
