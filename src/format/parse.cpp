#include "format/parse.h"

#include <algorithm>
#include <cstring>

namespace quorvin {
namespace {

// While the text is read, a specifier's segment holds its number in `slot`;
// FinishConversions turns numbers into slots.
constexpr std::int32_t kLiteral = -1;

bool AddLiteral(ParsedText &parsed, const char *bytes, std::size_t length) {
  return length == 0 || parsed.segments.Push({bytes, length, kLiteral});
}

bool AddSpecifier(ParsedText &parsed, const char *percent, const Specifier &s) {
  if (parsed.conversions.size() >= static_cast<std::size_t>(INT32_MAX)) return false;
  const auto skeleton_length = static_cast<std::size_t>(s.colon + 1 - percent);
  return parsed.segments.Push({percent, skeleton_length, s.number}) &&
         parsed.conversions.Push({s.number, s.conversion});
}

bool StrictlyAscending(const ParsedText &parsed) {
  return std::adjacent_find(parsed.conversions.begin(), parsed.conversions.end(),
                            [](const NumberedConversion &a, const NumberedConversion &b) {
                              return a.number >= b.number;
                            }) == parsed.conversions.end();
}

// Sorts by number and keeps the last conversion given for each: within a
// number, conversions sort in the order of the text.
void KeepLastPerNumber(ParsedText &parsed) {
  auto &list = parsed.conversions;
  std::sort(list.begin(), list.end(), [](const NumberedConversion &a, const NumberedConversion &b) {
    return a.number != b.number ? a.number < b.number : a.conversion.text < b.conversion.text;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i + 1 < list.size() && list[i + 1].number == list[i].number) continue;
    list[kept++] = list[i];
  }
  list.Truncate(kept);
}

void FinishConversions(ParsedText &parsed) {
  const bool ascending = StrictlyAscending(parsed);  // the usual case: slots in text order
  if (!ascending) KeepLastPerNumber(parsed);
  std::int32_t next = 0;
  for (Segment &segment : parsed.segments) {
    if (segment.slot == kLiteral) continue;
    segment.slot = ascending ? next++ : FindSlot(parsed, segment.slot);
  }
}

}  // namespace

ParseStatus ParseText(const char *text, ParsedText &parsed) {
  const char *p = text;
  while (const char *percent = std::strchr(p, '%')) {
    if (percent[1] == '%') {  // the literal percent sign joins the text before it
      if (!AddLiteral(parsed, p, static_cast<std::size_t>(percent + 1 - p))) return ParseStatus::kOutOfMemory;
      p = percent + 2;
      continue;
    }
    if (!AddLiteral(parsed, p, static_cast<std::size_t>(percent - p))) return ParseStatus::kOutOfMemory;
    Specifier specifier;
    if (!ParseSpecifier(percent, specifier)) return ParseStatus::kMalformed;
    if (!AddSpecifier(parsed, percent, specifier)) return ParseStatus::kOutOfMemory;
    p = specifier.end;
  }
  if (!AddLiteral(parsed, p, std::strlen(p))) return ParseStatus::kOutOfMemory;
  FinishConversions(parsed);
  return ParseStatus::kParsed;
}

std::int32_t FindSlot(const ParsedText &parsed, std::int32_t number) {
  const auto &list = parsed.conversions;
  const NumberedConversion *found = std::lower_bound(
      list.begin(), list.end(), number, [](const NumberedConversion &c, std::int32_t n) { return c.number < n; });
  if (found == list.end() || found->number != number) return -1;
  return static_cast<std::int32_t>(found - list.begin());
}

}  // namespace quorvin
