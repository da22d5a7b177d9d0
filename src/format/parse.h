// A text (an English text or a translation) read once into what formatting
// needs: its skeleton, as segments in the order of the text, and the
// conversion of each argument number that it uses.
//
//   "100%% of %1:s, %2:d (%1:x)"
//     segments     "100%" | " of " | slot 0 | ", " | slot 1 | " (" | slot 0 | ")"
//     conversions  {1, x}  {2, d}     (the last conversion given for a number wins)
//
// Conversions are kept per number used, in ascending order of number, so
// "%2000000000:s" costs one slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/small_array.h"
#include "format/grammar.h"

namespace quorvin {

struct NumberedConversion {
  std::int32_t number;
  Conversion conversion;
};

// A run of literal text, or (with `slot` >= 0) the place of the argument
// text of conversions[slot].
struct Segment {
  const char *bytes;
  std::size_t length;
  std::int32_t slot;
};

struct ParsedText {
  SmallArray<Segment, 24> segments;
  SmallArray<NumberedConversion, 12> conversions;
  const char *malformed = nullptr;  // with kMalformed: the '%' of the specifier that fails
};

enum class ParseStatus { kParsed, kMalformed, kOutOfMemory };

// What a parse fills: the whole record, or only the conversions (and
// `malformed`), which is all that a text needs whose arguments are read
// but which is not itself written out.
enum class ParsedParts { kWhole, kConversions };

// Parses `text` (not null) into `parsed`, which must be empty. On any status
// but kParsed the content of `parsed` is unspecified.
ParseStatus ParseText(const char *text, ParsedText &parsed, ParsedParts parts = ParsedParts::kWhole);

// Empties `parsed` for another parse.
void ClearParsed(ParsedText &parsed);

// The index in `conversions` of `number`, or -1 when the text does not use it.
std::int32_t FindSlot(const ParsedText &parsed, std::int32_t number);

}  // namespace quorvin
