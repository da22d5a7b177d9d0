#include "format/parse.h"

#include <algorithm>
#include <cstring>

#include "base/find_byte.h"

namespace quorvin {
namespace {

// While the text is read, a specifier's segment holds its number in `slot`;
// FinishConversions turns numbers into slots.
constexpr std::int32_t kLiteral = -1;

// A message's few numbers: up to this many, scans and insertion beat
// searches and std::sort.
constexpr std::size_t kShortList = 16;

bool AddLiteral(ParsedText &parsed, const char *bytes, std::size_t length) {
  return length == 0 || parsed.segments.Push({bytes, length, kLiteral});
}

// Reads the specifier at `percent` into a new segment and conversion, and
// sets `*end` after it. The conversion is parsed in place: copying it right
// after writing it would cost more than the parse.
template <bool kSegments>
ParseStatus AddSpecifier(ParsedText &parsed, const char *percent, const char **end) {
  if (parsed.conversions.size() >= static_cast<std::size_t>(INT32_MAX)) {
    return ParseStatus::kOutOfMemory;  // slots are 32-bit
  }
  NumberedConversion *c = parsed.conversions.Extend();
  if (!c) return ParseStatus::kOutOfMemory;
  const char *colon;
  const char *after = ParseSpecifier(percent, c->number, c->conversion, &colon);
  if (!after) {
    parsed.malformed = percent;
    return ParseStatus::kMalformed;
  }
  if (kSegments &&
      !parsed.segments.Push({percent, static_cast<std::size_t>(colon + 1 - percent), c->number})) {
    return ParseStatus::kOutOfMemory;
  }
  *end = after;
  return ParseStatus::kParsed;
}

bool StrictlyAscending(const ParsedText &parsed) {
  return std::adjacent_find(parsed.conversions.begin(), parsed.conversions.end(),
                            [](const NumberedConversion &a, const NumberedConversion &b) {
                              return a.number >= b.number;
                            }) == parsed.conversions.end();
}

// Sorts by number, keeping the order of the text within a number: short
// lists by insertion, longer ones by std::sort with the place in the text as
// the tie-break.
void SortByNumber(SmallArray<NumberedConversion, 12> &list) {
  if (list.size() > kShortList) {
    std::sort(list.begin(), list.end(), [](const NumberedConversion &a, const NumberedConversion &b) {
      return a.number != b.number ? a.number < b.number : a.conversion.text < b.conversion.text;
    });
    return;
  }
  for (std::size_t i = 1; i < list.size(); ++i) {
    const NumberedConversion item = list[i];
    std::size_t j = i;
    for (; j > 0 && list[j - 1].number > item.number; --j) list[j] = list[j - 1];
    list[j] = item;
  }
}

// Sorts by number and keeps the last conversion given for each.
void KeepLastPerNumber(ParsedText &parsed) {
  auto &list = parsed.conversions;
  SortByNumber(list);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i + 1 < list.size() && list[i + 1].number == list[i].number) continue;
    if (kept != i) list[kept] = list[i];
    ++kept;
  }
  list.Truncate(kept);
}

// A short list of distinct numbers out of order (a translation that
// reorders its arguments): each conversion's slot is its rank among the
// numbers, and the k-th specifier of the text takes the slot of the k-th
// conversion. False, with nothing changed, when a number occurs twice.
template <bool kSegments> bool PlaceByRank(ParsedText &parsed) {
  auto &list = parsed.conversions;
  const std::size_t n = list.size();
  std::uint8_t rank[kShortList];
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t below = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i && list[j].number == list[i].number) return false;
      below += list[j].number < list[i].number;
    }
    rank[i] = static_cast<std::uint8_t>(below);
  }
  NumberedConversion sorted[kShortList];
  for (std::size_t i = 0; i < n; ++i) sorted[rank[i]] = list[i];
  std::memcpy(list.data(), sorted, n * sizeof sorted[0]);
  if (kSegments) {
    std::size_t k = 0;
    for (Segment &segment : parsed.segments) {
      if (segment.slot != kLiteral) segment.slot = rank[k++];
    }
  }
  return true;
}

template <bool kSegments> void FinishConversions(ParsedText &parsed) {
  const bool ascending = StrictlyAscending(parsed);  // the usual case: slots in text order
  if (!ascending && parsed.conversions.size() <= kShortList && PlaceByRank<kSegments>(parsed)) return;
  if (!ascending) KeepLastPerNumber(parsed);
  if (!kSegments) return;
  std::int32_t next = 0;
  for (Segment &segment : parsed.segments) {
    if (segment.slot == kLiteral) continue;
    segment.slot = ascending ? next++ : FindSlot(parsed, segment.slot);
  }
}

// The first '%' at or after `p`, or the text's terminating NUL. Specifiers
// often follow each other or end the text, where no scan is needed.
const char *NextPercentOrEnd(const char *p) {
  if (*p == '%' || *p == '\0') return p;
  return FindByteOrEnd(p, '%');
}

template <bool kSegments> ParseStatus Parse(const char *text, ParsedText &parsed) {
  const char *p = text;
  for (;;) {
    const char *percent = NextPercentOrEnd(p);
    const bool end = *percent == '\0';
    // A literal percent sign joins the text before it.
    const bool pair = !end && percent[1] == '%';
    if (kSegments && !AddLiteral(parsed, p, static_cast<std::size_t>(percent + (pair ? 1 : 0) - p))) {
      return ParseStatus::kOutOfMemory;
    }
    if (end) break;
    if (pair) {
      p = percent + 2;
      continue;
    }
    const ParseStatus status = AddSpecifier<kSegments>(parsed, percent, &p);
    if (status != ParseStatus::kParsed) return status;
  }
  FinishConversions<kSegments>(parsed);
  return ParseStatus::kParsed;
}

}  // namespace

ParseStatus ParseText(const char *text, ParsedText &parsed, ParsedParts parts) {
  return parts == ParsedParts::kWhole ? Parse<true>(text, parsed) : Parse<false>(text, parsed);
}

void ClearParsed(ParsedText &parsed) {
  parsed.segments.Truncate(0);
  parsed.conversions.Truncate(0);
  parsed.malformed = nullptr;
}

std::int32_t FindSlot(const ParsedText &parsed, std::int32_t number) {
  const auto &list = parsed.conversions;
  if (list.size() <= kShortList) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].number == number) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  const NumberedConversion *found =
      std::lower_bound(list.begin(), list.end(), number,
                       [](const NumberedConversion &c, std::int32_t n) { return c.number < n; });
  if (found == list.end() || found->number != number) return -1;
  return static_cast<std::int32_t>(found - list.begin());
}

}  // namespace quorvin
