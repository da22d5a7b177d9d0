/*
 * Converts whole strings through one iconv descriptor that is opened with the object, reused by
 * each Convert call and closed with it.
 */
#include "charset.h"

#include <cerrno>

namespace quorvin::tool {

CharsetConversion::CharsetConversion(const std::string &to, const std::string &from)
    : cd_(iconv_open(to.c_str(), from.c_str())) {}

CharsetConversion::~CharsetConversion() {
  if (ok()) iconv_close(cd_);
}

std::optional<std::string> CharsetConversion::Convert(const std::string &text) const {
  // Puts the descriptor back in its initial shift state, since an earlier call that failed midway
  // may have left it elsewhere.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  std::string out(text.size() * 4 + 16, '\0');
  char *in = const_cast<char *>(text.data());
  std::size_t in_left = text.size();
  char *to = out.data();
  std::size_t to_left = out.size();
  while (in_left > 0) {
    if (iconv(cd_, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1)) {
      if (errno != E2BIG) return std::nullopt;
      // Kept as an offset because resize may move the buffer and leave the old pointer dangling.
      const std::size_t used = out.size() - to_left;
      out.resize(out.size() * 2);
      to = out.data() + used;
      to_left = out.size() - used;
    }
  }
  if (iconv(cd_, nullptr, nullptr, &to, &to_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(out.size() - to_left);
  return out;
}

}  // namespace quorvin::tool
