// The pseudo-translation rewrites on arbitrary texts, option bits and code
// pages, against the reference reading. Input: one byte of flags (the low
// four bits) and code page (the high four), eight bytes of line number,
// then the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/reference_reader.h"
#include "table/read/pseudo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 9) return 0;
  quorvin::OptionFlags flags = data[0] & 0x0F;
  // Each kind of code page, and each set of double-byte lead and trail bytes.
  constexpr const char *kPages[] = {"CP1252", "UTF-8", "CP932", "GBK", "GB18030", "CP949", "BIG5"};
  const char *page = kPages[(data[0] >> 4) % (sizeof kPages / sizeof kPages[0])];
  std::uint64_t line;
  std::memcpy(&line, data + 1, sizeof line);
  std::string text(reinterpret_cast<const char *>(data) + 9, size - 9);
  text = text.substr(0, text.find('\0'));

  quorvin::BlockText block, scratch;
  if (!block.buffer.Append(text.data(), text.size()) || !block.buffer.Terminate()) return 0;
  block.present = true;
  quorvin::ApplyOptions(block, scratch, flags, line, quorvin::CodePageNamed(page, std::strlen(page)));
  std::string got(block.text(), block.length());
  const std::string expected =
      quorvin::testing::ReferenceRewrite(text, flags, line, quorvin::testing::ReferencePageNamed(page));
  if (block.text()[block.length()] != '\0' || got != expected) {
    std::fprintf(stderr, "rewrite differs from the reference\n");
    std::abort();
  }
  return 0;
}
