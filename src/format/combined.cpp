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

// Reads the argument of a number that the message does not show, as the
// direct path does (direct.h): each star as an int, then the value as its
// kind, with no flag, width or precision, so that it can neither fail nor
// write much; and nothing that could pass for a separator or end the output
// early: characters as numbers, strings cut to nothing. Only a count still
// stores the bytes formatted before it.
std::string_view HiddenConversion(const Conversion &c) {
  switch (c.kind) {
    case ArgumentKind::kInt: return "%d";  // c and the hh and h prefixes read an int too
    case ArgumentKind::kLong: return "%ld";
    case ArgumentKind::kLongLong: return "%lld";
    case ArgumentKind::kIntmax: return "%jd";
    case ArgumentKind::kSize: return "%zu";
    case ArgumentKind::kPtrdiff: return "%td";
    case ArgumentKind::kWint: return "%u";
    case ArgumentKind::kNarrowString: return "%.0s";
    case ArgumentKind::kWideString: return "%.0ls";
    case ArgumentKind::kDouble: return "%.0e";
    case ArgumentKind::kLongDouble: return "%.0Le";
    case ArgumentKind::kPointer: return "%p";
    case ArgumentKind::kIntCount: return "%n";
    case ArgumentKind::kSignedCharCount: return "%hhn";
    case ArgumentKind::kShortCount: return "%hn";
    case ArgumentKind::kLongCount: return "%ln";
    case ArgumentKind::kLongLongCount: return "%lln";
    case ArgumentKind::kIntmaxCount: return "%jn";
    case ArgumentKind::kSizeCount: return "%zn";
    case ArgumentKind::kPtrdiffCount: return "%tn";
  }
  return "%d";
}

bool AppendHidden(FormatBuffer &format, const Conversion &c) {
  for (int i = 0; i < c.stars; ++i) {
    if (!AppendText(format, "%d")) return false;
  }
  return AppendText(format, HiddenConversion(c));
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
