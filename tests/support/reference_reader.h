// A second, deliberately plain reading of the translation file format, for
// checking the library against: it works on whole std::strings, one rule at a
// time, with no care for speed. Differential tests and fuzzers load the same
// bytes with both and compare the tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/table_pairs.h"

namespace quorvin::testing {

// A pair with its plural forms.
struct ReferencePair {
  std::string english;             // the key: context, 0x04 and English text for a message with a context
  std::vector<std::string> forms;  // the translation, then the plural forms
  std::optional<std::string> english_plural;
  bool untranslated;  // its translated and plural blocks were all empty
};

struct ReferenceTable {
  std::vector<ReferencePair> pairs;  // sorted, each English text once
  std::optional<std::string> rule;   // the last rule block's text, if it had one
  bool rule_read = false;
  std::optional<std::string> charset;  // what QuorvinCharset gives, if anything
};

// The headers a reading knows: all of them; all but those of code pages, as
// a reader from before files named their code page, to which a byte order
// mark is three bytes of the first line and the :CHARSET: and ":+" headers
// are comment lines; or, before that, also all but the context header, as a
// reader from before message contexts: its context blocks are lines outside
// any block to it, and an empty translated block copies the whole English
// text, a 0x04 in it included.
enum class ReferenceHeaders { kAll, kWithoutCodePages, kWithoutContexts };

// The table that loading `file` gives: pairs sorted by unsigned bytes of the
// key, the last pair of the file winning for a repeated key,
// pseudo-translations applied.
ReferenceTable ReferencePluralLoad(const std::string &file,
                                   ReferenceHeaders headers = ReferenceHeaders::kAll);

// The same as (key, translation) pairs: form 0 of each.
Pairs ReferenceLoad(const std::string &file, ReferenceHeaders headers = ReferenceHeaders::kAll);

// What a reader that knows only the English, translated and options headers
// gives: plural blocks are lines outside any block to it.
Pairs ReferenceLoadWithoutPlurals(const std::string &file);

// The pieces of a file as text mode and a 256-byte line buffer read them:
// CR LF as LF, Ctrl-Z ending the file, pieces of at most 255 bytes ending at
// their LF, NULs kept.
std::vector<std::string> ReferencePieces(const std::string &raw);

// How the rewrites see the bytes of a file's code page.
enum class ReferencePage { kSingleByte, kUtf8, kCp932, kCp936, kGb18030, kCp949, kCp950 };

// The code page of a :CHARSET: name; single-byte for the names it does not know.
ReferencePage ReferencePageNamed(const std::string &name);

// The unescape step and the pseudo-translation rewrites alone.
std::string ReferenceUnescape(const std::string &text);
std::string ReferenceRewrite(const std::string &text, unsigned flags, unsigned long long line,
                             ReferencePage page = ReferencePage::kSingleByte);

}  // namespace quorvin::testing
