/*
 * Rewrites %N$ as %N: in one pass, looking ahead only after a percent sign.
 */
#include "po/positional.h"

namespace quorvin::tool {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FromPosix(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      // Taking both percent signs here keeps "%%1$s" unchanged.
      out += text[++i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == i + 1 || text[i + 1] == '0' || end == text.size() || text[end] != '$') continue;
    out.append(text, i + 1, end - i - 1);
    out += ':';
    // Skips to the '$', which the loop then steps over: "%12$s" becomes "%12:s".
    i = end;
  }
  return out;
}

}  // namespace quorvin::tool
