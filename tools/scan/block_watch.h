// Blocks as the reader reads them: which header opened the block being read,
// where each of its lines starts in its joined text, and what came before a
// translated block. Its findings: header lines read as text, translated
// blocks without English text, English texts never translated, escapes that
// end a text, and options keywords that a long line's cut splits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/diagnostic.h"

namespace quorvin::tool {

enum class BlockKind { kNone, kContext, kEnglish, kTranslated, kOptions, kPlural, kPluralRule, kCharset };

struct BlockLine {
  std::size_t start;  // where the line's bytes start in the joined text
  std::size_t end;
  int line;
};

struct BlockWatch {
  BlockKind kind = BlockKind::kNone;  // the block being read
  int header_line = 0;
  bool joined_lines = false;      // its lines follow each other with nothing between them (":+")
  std::vector<BlockLine> lines;   // its lines so far, the blank one that ends it included
  std::vector<std::size_t> cuts;  // joining spaces that stand where a long line was cut
  std::size_t joined = 0;         // the length of its joined text so far

  int english_line = 0;     // the header of the pending English text
  int replaced_line = 0;    // the header of the English text it replaced
  int translated_line = 0;  // the header of the last translated block
  bool translated_empty = false;
  enum class Before { kNothing, kContext, kEnglish, kEmptyEnglish, kPair } before = Before::kNothing;
  int context_line = 0;  // the header of the last context block
  int paired_translation_line = 0;
};

// The kind as findings name it: "English", "plural rule"; empty for none.
const char *BlockName(BlockKind kind);

// `joined`: a ":+" header, whose block joins its lines with nothing between.
void OnHeader(BlockWatch &watch, BlockKind kind, int line, bool joined);

// A line read while a block is open; `continues_cut`: it continues the line
// before it, which was cut after 255 bytes.
void OnBlockLine(BlockWatch &watch, std::string_view piece, int line, bool continues_cut);

void OnHeaderAsText(const BlockWatch &watch, int line, Diagnostics &out);

// The block's joined text before the unescape step, or null for a block
// without text; ends the block.
void OnBlockRead(BlockWatch &watch, const char *text, std::size_t length, Diagnostics &out);

// The pending English text, `quoted` as findings name it, is dropped: at the
// end of the file, or by the context block of line `context_line` (0: by
// another English block).
void OnEnglishDropped(const BlockWatch &watch, const std::string &quoted, bool at_end, int context_line,
                      Diagnostics &out);

void OnTranslationSkipped(const BlockWatch &watch, Diagnostics &out);

// A pair is complete.
void OnPair(BlockWatch &watch);

}  // namespace quorvin::tool
