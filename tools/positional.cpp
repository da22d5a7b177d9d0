/*
 * Rewrites positional specifiers between the library's form %1:s and the POSIX form %1$s. ToPosix
 * parses the text, swaps the colons in place and runs FromPosix over the result to prove that the
 * original comes back. FromPosix scans bytes without parsing, so its callers judge the result.
 */
#include "positional.h"

#include "format/parse.h"

namespace quorvin::tool {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ConvertsPlainly(const ParsedText &parsed) {
  for (std::size_t i = 0; i < parsed.conversions.size(); ++i) {
    const NumberedConversion &c = parsed.conversions[i];
    // Numbers must match their place: a text whose first conversion is number 2 is refused.
    if (c.number != static_cast<std::int32_t>(i + 1) || c.conversion.stars != 0 ||
        c.conversion.rule->prefix != c.conversion.rule->library_prefix) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> ToPosix(const std::string &text) {
  ParsedText parsed;
  if (ParseText(text.c_str(), parsed) != ParseStatus::kParsed || !ConvertsPlainly(parsed)) {
    return std::nullopt;
  }
  std::string posix = text;
  for (const Segment &s : parsed.segments) {
    if (s.slot < 0) continue;
    const std::int32_t number = parsed.conversions[static_cast<std::size_t>(s.slot)].number;
    if (std::string_view(s.bytes, s.length) != "%" + std::to_string(number) + ":") {
      return std::nullopt;
    }
    // s.bytes points into `text`, so the subtraction gives the offset of the segment, whose last
    // byte is the colon. One byte replaces another, so later offsets still hold.
    posix[static_cast<std::size_t>(s.bytes - text.c_str()) + s.length - 1] = '$';
  }
  if (FromPosix(posix) != text) return std::nullopt;
  return posix;
}

std::string FromPosix(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '%') continue;
    // Copying both signs at once keeps the second from starting a specifier: "%%1$s" stays
    // unchanged.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += text[++i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // For "%1$s", `end` stops at the dollar sign, "1:" is appended and the scan goes on at "s".
    // Otherwise just the percent sign has been copied and the loop copies the rest.
    if (end == i + 1 || text[i + 1] == '0' || end == text.size() || text[end] != '$') continue;
    out.append(text, i + 1, end - i - 1);
    out += ':';
    i = end;
  }
  return out;
}

}  // namespace quorvin::tool
