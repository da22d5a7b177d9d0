// What the library's reader makes of a translation file: its pairs, with
// the lines they come from, and the findings behind the reader's silent
// decisions. The library's own reader runs, with an observer
// (table/read/reader_events.h); nothing here reads the format a second time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/library.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

struct ScannedPair {
  std::string english;  // the key, as the table holds it: the English text, after its context if it has one
  // The key's parts: its context (before its first 0x04), if it has one, and
  // its English text (after that 0x04, or the whole key). A context comes
  // from the context block of line `context_line`, or from an English block
  // that spells it with an escape (`context_line` 0).
  std::optional<std::string> context;
  std::string english_text;
  int context_line = 0;
  std::string translated;  // as the table holds it, pseudo-translation applied
  std::string raw;         // the translation before pseudo-translation
  bool empty_block;        // the translated block had no text: raw is the English text
  int english_line;        // the lines of the two headers
  int translated_line;
  // Plural forms: the English plural that the file gives (with its header's
  // line, 0 for none), and forms 1, 2, ... as the table holds them, before
  // pseudo-translation, and the lines of their headers.
  std::string english_plural;
  int english_plural_line = 0;
  std::vector<std::string> plural_forms;
  std::vector<std::string> raw_plural_forms;
  std::vector<int> plural_lines;
  std::vector<bool> empty_plural_blocks;  // of each of those forms: its block had no text
  bool untranslated = false;              // every block of the pair was empty
  int fuzzy_line = 0;                     // a fuzzy mark before the pair (po/comment_lines.h), or 0
};

// The message as findings name it: "English text" or "English text"
// (context "menu"), each quoted.
std::string QuotedMessage(const ScannedPair &pair);

struct Scan {
  std::vector<ScannedPair> pairs;  // in the order of the file
  Diagnostics diagnostics;         // the reader's findings, in the order of the lines
  OptionFlags options = 0;         // the options in force at the end of the file
  bool has_rule = false;           // the file has a rule block; the last one is
  std::string rule;                // its text (empty for a block without text)
  int rule_line = 0;               // and the line of its header
  bool has_charset = false;        // the file's last code-page block names one
  std::string charset;             // its text
  int charset_line = 0;            // the header of the last code-page block, or 0
  bool byte_order_mark = false;    // the file begins with a UTF-8 byte order mark
  std::string utf16;               // "UTF-16LE" or "UTF-16BE" for a UTF-16 file, which is not read
  int po_line = 0;                 // the first comment line that is a PO file's msgid line
  int line_count = 0;              // the lines read, as an editor counts them
};

// How the file's bytes are meant: the code page that its texts are in.
struct ScanSettings {
  std::string charset = "CP1252";
  bool checked = false;   // the file or --charset names it: its bytes are checked against it
  bool declared = false;  // the file names a code page
};

// Reads the file with the library's reader; nullopt, with `error` set, when
// it cannot be opened.
std::optional<Scan> ScanFile(const std::string &path, std::string &error, const ScanSettings &settings = {});

// The keywords of `options`, separated by spaces ("stars linenum"); empty for none.
std::string OptionWords(OptionFlags options);

// The pairs as `msgfmt --statistics` counts messages: a pair with a fuzzy
// mark before it is fuzzy whatever its blocks hold, one whose blocks are
// all empty untranslated, any other translated.
struct MessageCounts {
  std::size_t translated = 0, fuzzy = 0, untranslated = 0;
};
MessageCounts CountMessages(const Scan &scan);

}  // namespace quorvin::tool
