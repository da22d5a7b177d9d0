#!/usr/bin/env bash
# Runs the xgettext recipe of docs/translators.md, as it stands there, on a
# copy of examples/, and checks that it gives a translation file of the
# example host's messages, its menu texts, its formatted messages and its
# plural message.
#   xgettext_recipe.sh SOURCE_DIR TOOL_DIR
set -euo pipefail
source_dir=$1
export PATH="$2:$PATH"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples" "$work/"
# The recipe: the sh block that follows the marker line.
awk '/<!-- xgettext recipe -->/ {found=1; next}
     found && /^```sh/ {inside=1; next}
     inside && /^```/ {exit}
     inside {print}' "$source_dir/docs/translators.md" >"$work/recipe.sh"
[ -s "$work/recipe.sh" ] || { echo "no recipe in docs/translators.md"; exit 1; }

cd "$work"
bash -euo pipefail recipe.sh
for text in "%1:s has %2:d new messages" "The file %1:s is in %2:s" "%1:d%% of %2:s done" \
            "%1:d files" "Open..." "Are you sure you want to quit?"; do
  # Each message of the host is an English text of the new file and of the
  # example translation file.
  quorvin find lang.txt "$text" >/dev/null && status=0 || status=$?
  [ "$status" -eq 0 ] || { echo "not in lang.txt: $text"; exit 1; }
  quorvin find examples/lang.txt "$text" >/dev/null
done
# The plural message, with its English plural: the untranslated pair gives
# the file's copy of it for 5.
[ "$(quorvin find --plural 5 lang.txt "%1:lu new file" "%1:lu new file")" = "%1:lu new files" ] ||
  { echo "no plural message with its English plural in lang.txt"; exit 1; }
quorvin find --plural 5 examples/lang.txt "%1:lu new file" "%1:lu new files" >/dev/null
# The messages with a context, each in its own: QUORVIN_CONTEXT's keyword
# gives xgettext the context too.
for context in menu "file state" toolbar; do
  quorvin find --context "$context" lang.txt Open >/dev/null ||
    { echo "no message \"Open\" in the context \"$context\" in lang.txt"; exit 1; }
done
if quorvin find lang.txt Open >/dev/null; then echo "\"Open\" extracted without its context"; exit 1; fi
echo "xgettext recipe: the translation file has every message of the host"
