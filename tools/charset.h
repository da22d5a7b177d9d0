// Conversions between the character sets of PO files and the single-byte
// code page of translation files, through iconv.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>

namespace quorvin::tool {

class CharsetConversion {
 public:
  CharsetConversion(const std::string &to, const std::string &from);
  ~CharsetConversion();
  CharsetConversion(const CharsetConversion &) = delete;
  CharsetConversion &operator=(const CharsetConversion &) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The text converted, or nullopt when a character has no form in the
  // target set or the text is not valid in the source set.
  std::optional<std::string> Convert(const std::string &text) const;

 private:
  iconv_t cd_;
};

}  // namespace quorvin::tool
