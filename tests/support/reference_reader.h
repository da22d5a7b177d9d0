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
};

// The headers a reading knows: all of them, or all but the context header,
// as a reader from before message contexts: its context blocks are lines
// outside any block to it, and an empty translated block copies the whole
// English text, a 0x04 in it included.
enum class ReferenceHeaders { kAll, kWithoutContexts };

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

// The unescape step and the pseudo-translation rewrites alone.
std::string ReferenceUnescape(const std::string &text);
std::string ReferenceRewrite(const std::string &text, unsigned flags, unsigned long long line);

}  // namespace quorvin::testing
