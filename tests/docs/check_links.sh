#!/usr/bin/env bash
# Checks the relative links of the project's pages (README.md,
# CONTRIBUTING.md, CHANGELOG.md and docs/*.md): each one, Markdown link or
# <img src>, leads to a file or folder of the tree, and each #anchor to a
# heading of the page it names, spelled as GitHub spells a heading's anchor.
# Code blocks and code spans are not read for links. A page named after the
# source folder as PENDING may be missing: it is written elsewhere, and a
# link to it is checked once it is there.
#   check_links.sh SOURCE_DIR [PENDING...]
set -euo pipefail
cd "$1"
shift
pending=" $* "

# Prints "H <anchor>" for each heading of a page and "L <line> <target>" for
# each link, outside code blocks.
read_page() {
  awk '
    /^[ \t]*```/ { fenced = !fenced; next }
    fenced { next }
    /^#+ / {
      text = $0
      sub(/^#+ +/, "", text)
      text = tolower(text)
      gsub(/[^a-z0-9 _-]/, "", text)
      gsub(/ /, "-", text)
      anchor = text
      if (text in seen) anchor = text "-" seen[text]
      seen[text]++
      print "H " anchor
    }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^)]*\)/)) {
        print "L " NR " " substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /src="[^"]*"/)) {
        print "L " NR " " substr(line, RSTART + 5, RLENGTH - 6)
        line = substr(line, RSTART + RLENGTH)
      }
    }
  ' "$1"
}

problems=0
links=0
for page in README.md CONTRIBUTING.md CHANGELOG.md docs/*.md; do
  [ -f "$page" ] || continue
  dir=$(dirname "$page")
  while read -r kind line target; do
    [ "$kind" = L ] || continue
    case "$target" in
      *://* | mailto:*) continue ;;
    esac
    links=$((links + 1))
    path=${target%%#*}
    anchor=
    [ "$path" != "$target" ] && anchor=${target#*#}
    if [ -z "$path" ]; then
      file=$page
    else
      file=$(realpath -m --relative-to=. "$dir/$path")
    fi
    if [ ! -e "$file" ]; then
      if [[ "$pending" == *" $file "* ]]; then
        echo "note: $page:$line: $target is not in the tree yet"
        continue
      fi
      echo "$page:$line: $target: no such file"
      problems=$((problems + 1))
      continue
    fi
    if [ -n "$anchor" ] && ! read_page "$file" | grep -qxF "H $anchor"; then
      echo "$page:$line: $target: $file has no heading with the anchor #$anchor"
      problems=$((problems + 1))
    fi
  done < <(read_page "$page")
done

echo "docs links: $links relative links, $problems broken"
[ "$problems" -eq 0 ]
