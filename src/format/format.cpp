// QuorvinFormat, QuorvinFormatV, QuorvinFormatFrom and QuorvinFormatFromV:
// the text that a call formats, its arguments formatted directly or with the
// combined format, and the message built from the text's skeleton.
#include "format/format.h"

#include <climits>
#include <cstdarg>
#include <cstdint>

#include "base/copy_bytes.h"
#include "format/combined.h"
#include "format/compat.h"
#include "format/direct.h"
#include "format/parse.h"
#include "quorvin.h"
#include "table/table.h"

namespace quorvin {
namespace {

// The text that the call formats (compat.h); null when the call fails.
const ParsedText *ChooseShownText(const char *english, const char *found, ParsedText &own,
                                  ParsedText &translation) {
  switch (ChooseText(english, found, own, translation).formatted) {
    case Formatted::kTranslation: return &translation;
    case Formatted::kEnglish: return &own;
    case Formatted::kFails: break;
  }
  return nullptr;
}

// Builds the message from the skeleton into `out`, at most `size` bytes with
// the terminating NUL; returns the full length, or -1 above INT_MAX.
int WriteMessage(const ParsedText &shown, const Piece *pieces, char *out, std::size_t size) {
  const std::size_t room = size > 0 ? size - 1 : 0;
  std::size_t length = 0;
  for (const Segment &segment : shown.segments) {
    const Piece piece = segment.slot < 0 ? Piece{segment.bytes, segment.length} : pieces[segment.slot];
    if (piece.length > static_cast<std::size_t>(INT_MAX) - length) return FailFormat(out, size);
    if (length < room) {
      CopyBytes(out + length, piece.bytes, piece.length < room - length ? piece.length : room - length);
    }
    length += piece.length;
  }
  if (size > 0) out[length < room ? length : room] = '\0';
  return static_cast<int>(length);
}

// `key` is the message's key; its English text, after a context, is the
// caller's own, which says what the caller passed (and is what a miss of the
// table hands back).
int FormatPositional(const TranslationTable *table, char *out, std::size_t size, const char *key,
                     va_list args) {
  if (!key) return FailFormat(out, size);
  ParsedText own, translation;
  const Lookup lookup = FindMessage(table, key);
  const ParsedText *shown = ChooseShownText(lookup.english, lookup.found, own, translation);
  if (!shown) return FailFormat(out, size);
  return FormatParsed(out, size, own, *shown, args);
}

}  // namespace

int FormatParsed(char *out, std::size_t size, const ParsedText &own, const ParsedText &shown, va_list args) {
  if (shown.conversions.empty()) return WriteMessage(shown, nullptr, out, size);
  SmallArray<Piece, 12> pieces;
  if (!pieces.Resize(shown.conversions.size())) return FailFormat(out, size);
  {
    DirectBuffer direct;
    ArgumentList copy;
    va_copy(copy.list, args);
    const bool formatted = FormatDirectly(own, shown, copy, direct, pieces.data());
    va_end(copy.list);
    if (formatted) return WriteMessage(shown, pieces.data(), out, size);
  }
  CombinedArguments formatted;
  if (!FormatCombined(own, shown, args, formatted, pieces.data())) return FailFormat(out, size);
  return WriteMessage(shown, pieces.data(), out, size);
}

int FailFormat(char *out, std::size_t size) {
  if (size > 0) out[0] = '\0';
  return -1;
}

}  // namespace quorvin

extern "C" int QUORVIN_CALL QuorvinFormatFromV(const TranslationTable *table, char *out, size_t size,
                                               const char *english, va_list args) {
  if (!out && size > 0) return -1;
  return quorvin::FormatPositional(table, out, size, english, args);
}

extern "C" int QUORVIN_CALL QuorvinFormatFrom(const TranslationTable *table, char *out, size_t size,
                                              const char *english, ...) {
  if (!out && size > 0) return -1;
  va_list args;
  va_start(args, english);
  const int length = quorvin::FormatPositional(table, out, size, english, args);
  va_end(args);
  return length;
}

extern "C" int QUORVIN_CALL QuorvinFormatV(char *out, size_t size, const char *english, va_list args) {
  if (!out && size > 0) return -1;
  return quorvin::FormatPositional(Quorvin_Global_Object, out, size, english, args);
}

extern "C" int QUORVIN_CALL QuorvinFormat(char *out, const char *english, ...) {
  if (!out) return -1;
  va_list args;
  va_start(args, english);
  const int length = quorvin::FormatPositional(Quorvin_Global_Object, out, SIZE_MAX, english, args);
  va_end(args);
  return length;
}
