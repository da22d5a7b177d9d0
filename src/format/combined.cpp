#include "format/combined.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/small_array.h"

namespace quorvin {
namespace {

using FormatBuffer = SmallArray<char, 256>;
using SlotList = SmallArray<std::int32_t, 12>;

bool AppendText(FormatBuffer &format, std::string_view text) {
  return format.Append(text.data(), text.size());
}

bool AppendConversion(FormatBuffer &format, const Conversion &c) {
  const std::size_t at = format.size();
  if (!format.Resize(at + LibraryConversionLength(c))) return false;
  WriteLibraryConversion(c, format.data() + at);
  return true;
}

// Reads the argument of a number that the message does not show, writing
// nothing that could pass for a separator or end the output early: star
// arguments and characters as numbers, strings cut to nothing, every other
// kind with its own conversion.
bool AppendHidden(FormatBuffer &format, const Conversion &c) {
  std::string_view value;
  if (c.kind == ArgumentKind::kWint) {
    value = "%u";
  } else if (c.character == 'c') {
    value = "%d";
  } else if (c.kind == ArgumentKind::kNarrowString) {
    value = "%.0s";
  } else if (c.kind == ArgumentKind::kWideString) {
    value = "%.0ls";
  } else {
    return AppendConversion(format, c);
  }
  for (int i = 0; i < c.stars; ++i) {
    if (!AppendText(format, "%d")) return false;
  }
  return AppendText(format, value);
}

// The combined format over the English text's numbers. shown_slot[k] is the
// slot of `shown` that the k-th argument text fills, or -1 when the message
// does not show that number.
bool BuildCombinedFormat(const ParsedText &own, const ParsedText &shown, FormatBuffer &format,
                         SlotList &shown_slot) {
  if (!shown_slot.Resize(own.conversions.size())) return false;
  std::size_t next = 0;
  for (std::size_t k = 0; k < own.conversions.size(); ++k) {
    const bool shows =
        next < shown.conversions.size() && shown.conversions[next].number == own.conversions[k].number;
    shown_slot[k] = shows ? static_cast<std::int32_t>(next) : -1;
    const bool added = shows ? AppendConversion(format, shown.conversions[next++].conversion)
                             : AppendHidden(format, own.conversions[k].conversion);
    if (!added || !format.Push(ArgumentSeparator)) return false;
  }
  return format.Push('\0');
}

// Formats the caller's arguments once into the stack buffer, and only when
// they do not fit there, again into a block of the size vsnprintf reported.
bool FormatArguments(const char *format, va_list args, CombinedArguments &out) {
  va_list first;
  va_copy(first, args);
  const int length = std::vsnprintf(out.local, sizeof out.local, format, first);
  va_end(first);
  if (length < 0) return false;
  out.bytes = out.local;
  out.length = static_cast<std::size_t>(length);
  if (out.length < sizeof out.local) return true;

  const std::size_t capacity = out.length + 1;
  out.heap.reset(static_cast<char *>(Allocate(capacity)));
  if (!out.heap) return false;
  const int again = std::vsnprintf(out.heap.get(), capacity, format, args);
  // A %n may have changed a string that is formatted after it: the second
  // output need not be the first one.
  if (again < 0 || static_cast<std::size_t>(again) >= capacity) return false;
  out.bytes = out.heap.get();
  out.length = static_cast<std::size_t>(again);
  return true;
}

// Cuts the output, up to its first NUL, at the separators: the k-th piece is
// the argument text of the English text's k-th number. False when the output
// holds fewer separators than numbers.
bool CutArguments(const CombinedArguments &formatted, const SlotList &shown_slot, Piece *pieces) {
  const char *p = formatted.bytes;  // vsnprintf ends it with a NUL
  for (std::int32_t slot : shown_slot) {
    const char *separator = p;
    while (*separator != ArgumentSeparator) {
      if (*separator == '\0') return false;
      ++separator;
    }
    if (slot >= 0) pieces[slot] = {p, static_cast<std::size_t>(separator - p)};
    p = separator + 1;
  }
  return true;
}

}  // namespace

bool FormatCombined(const ParsedText &own, const ParsedText &shown, va_list args,
                    CombinedArguments &formatted, Piece *pieces) {
  FormatBuffer format;
  SlotList shown_slot;
  return BuildCombinedFormat(own, shown, format, shown_slot) &&
         FormatArguments(format.data(), args, formatted) && CutArguments(formatted, shown_slot, pieces);
}

}  // namespace quorvin
