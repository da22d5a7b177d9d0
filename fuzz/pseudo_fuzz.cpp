// The pseudo-translation rewrites on arbitrary texts and option bits,
// against the reference reading. Input: one byte of flags, eight bytes of
// line number, then the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/reference_reader.h"
#include "table/read/pseudo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 9) return 0;
  quorvin::OptionFlags flags = data[0];
  std::uint64_t line;
  std::memcpy(&line, data + 1, sizeof line);
  std::string text(reinterpret_cast<const char *>(data) + 9, size - 9);
  text = text.substr(0, text.find('\0'));

  quorvin::BlockText block, scratch;
  if (!block.buffer.Append(text.data(), text.size()) || !block.buffer.Terminate()) return 0;
  block.present = true;
  quorvin::ApplyOptions(block, scratch, flags, line, {});
  std::string got(block.text(), block.length());
  if (block.text()[block.length()] != '\0' || got != quorvin::testing::ReferenceRewrite(text, flags, line)) {
    std::fprintf(stderr, "rewrite differs from the reference\n");
    std::abort();
  }
  return 0;
}
