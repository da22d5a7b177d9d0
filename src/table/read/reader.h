// The translation file reader: turns the file's blocks into pairs of an
// English text and its translation, with their plural forms, one pair per
// ReadEntry call.
//
//   :CONTEXT:        opens the context of the next English block: the pair
//                    is keyed by context, 0x04, English text
//   :ENGLISH:        opens an English block
//   :PLURAL:         after an English block: its English plural; after the
//                    translated block of a pair: the pair's next form
//   :TRANSLATED:     opens the translated block of the last English one
//   :OPTIONS:        opens a block of pseudo-translation keywords
//   :PLURAL-FORMS:   opens the plural rule (nplurals=N; plural=EXPRESSION;)
//   :CHARSET:        opens the name of the file's code page; the last one of
//                    the file holds for the whole file
//
// Headers are recognised by their first bytes, letters A to Z in any case;
// a block runs to its first blank line or the end of the file, and its lines
// are joined with one space and unescaped. A header written with a plus
// sign after its first colon (":+ENGLISH:", ":+TRANSLATED:", ...) opens the
// same block with its lines joined with nothing between them, so that a text
// of any length can be written in lines that are not cut; to a reader that
// does not know the form, such a block is comment lines. Lines that fit no
// rule are skipped; nothing is ever reported.
//
// A context block starts a new message, as an English block does: an English
// text still waiting for its translated block is dropped. Its text (an empty
// block gives the empty context, which is not no context) goes to the English
// block right after it; any other block drops it. A translation copied from
// the English text (an empty translated or plural block) is the English text
// after the key's first 0x04, never its context.
//
// Pseudo-translation rewrites texts in the file's code page (pseudo.h). A
// code-page block may come after the pairs it applies to, so when options
// first call for a rewrite that depends on the code page, the reader reads
// the rest of the file ahead for its last code-page block, and then goes on
// where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "table/read/block_text.h"
#include "table/read/code_page.h"
#include "table/read/line_reader.h"
#include "table/read/options.h"
#include "table/read/reader_events.h"

namespace quorvin {

// The most forms a pair keeps: the translation and 15 plural forms. No rule
// selects more (nplurals is at most 16); later plural blocks are read and
// left out.
inline constexpr std::size_t kMaxPluralForms = 16;

enum class Header : std::uint8_t {
  kNone,
  kContext,
  kEnglish,
  kTranslated,
  kOptions,
  kPlural,
  kPluralForms,
  kCharset
};

// A header line as the reader reads it: the block it opens, and whether
// that block's lines are joined with nothing between them (":+" headers).
struct HeaderLine {
  Header kind = Header::kNone;
  bool joined = false;
};

struct LoadState {
  LineReader lines;
  BlockText pending_context;                    // the context of the next English block, if one waits
  bool context_lost = false;                    // memory ran short for the context that waits
  BlockText pending_english;                    // the key of the last English block not yet paired
  BlockText english_plural;                     // its English plural, when a plural block gave one
  BlockText block;                              // the block being read
  BlockText rewritten;                          // scratch for pseudo-translation
  BlockText plural_forms[kMaxPluralForms - 1];  // the pair being completed: its forms after the translation
  BlockText dropped_form;                       // a plural block read but left out of its pair
  BlockText plural_rule;                        // the text of the last rule block, when it had one
  bool plural_rule_read = false;                // a rule block has been read
  bool plural_rule_lost = false;                // memory ran short for the last one's text
  BlockText charset;                            // the text of the last code-page block, when it had one
  HeaderLine header;                            // the header of the block being read, or last read
  HeaderLine pending_header;                    // a header line read but not yet acted on
  OptionFlags option_flags = 0;
  // The code page that pseudo-translation writes in: the file's, as far as
  // it is known. `code_page_final` once the reader has read ahead to the
  // file's last code-page block; until then a later block may change it.
  CodePage code_page;
  bool code_page_stale = true;  // a code-page block has been read since it was set
  bool code_page_final = false;
  bool looked_ahead = false;
  std::uint64_t line_count = 0;    // lines read so far; never wraps in practice
  ReaderEvents *events = nullptr;  // an observer of the reader; none in the library
};

// A pair returned by ReadEntry. Its texts live in the load state and stay
// valid until the next ReadEntry call.
struct EntryTexts {
  const char *english;  // the key: the English text, after its context and 0x04 if it has one
  std::size_t english_length;
  const char *translated;  // form 0
  std::size_t translated_length;
  const BlockText *plural_forms;  // forms 1 to form_count - 1
  std::size_t form_count;
  const char *english_plural;  // the English plural that the file gives, or null
  std::size_t english_plural_length;
  bool untranslated;  // the translated block and every plural block were empty
};

// Prepares a load of `file`, or of the `size` bytes at `bytes` read as a file
// of those bytes is read; false when the read buffer cannot be allocated.
bool StartLoad(LoadState &state, std::FILE *file);
bool StartLoad(LoadState &state, const char *bytes, std::size_t size);
// Releases what the load state still holds (the file stays open).
void EndLoad(LoadState &state);

// Reads lines until one pair is complete: its translated block, and the
// plural blocks that follow it with only comment lines between. False at the
// end of the file.
// When memory runs short for a pair (any of its blocks: the context, the
// English text, the English plural, the translation, a plural form; its
// key; or the copy of an English text for an empty block), that pair is
// left out whole and the reading goes on.
bool ReadEntry(LoadState &state, EntryTexts &entry);

// The number of the line read last; the first line of the file is line 1.
std::uint64_t LineNumber(const LoadState &state);

// Whether a line of `length` bytes opens a block (reads as one of the
// headers). Files written for the reader guard their text lines with it.
bool IsHeaderLine(const char *line, std::size_t length);

// The name of the file's code page once the load has read the file to its
// end: the text of its last code-page block, or "UTF-8" for a file that
// begins with a UTF-8 byte order mark and has no such block; null when the
// file names none (an empty text names none).
const char *DeclaredCharset(const LoadState &state, std::size_t *length);

}  // namespace quorvin
