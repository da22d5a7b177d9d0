// The unescape step on arbitrary texts, against the reference reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/reference_reader.h"
#include "table/read/unescape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Block texts never hold a NUL: the reader cuts lines there.
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  std::string buffer = text;  // std::string keeps the byte after the end for the NUL
  std::size_t length = quorvin::UnescapeText(buffer.data(), buffer.size());
  if (length > text.size() || std::strlen(buffer.c_str()) != length ||
      std::string(buffer.c_str(), length) != quorvin::testing::ReferenceUnescape(text)) {
    std::fprintf(stderr, "unescape differs from the reference\n");
    std::abort();
  }
  return 0;
}
