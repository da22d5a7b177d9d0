#include "table/line_reader.h"

#include <cstring>

namespace quorvin {
namespace {

constexpr std::size_t kMaxPiece = kLineBufferSize - 1;
constexpr unsigned char kCtrlZ = 0x1A;

// Makes at least one raw byte available; false when the file has no more.
bool Fill(LineReader &r) {
  if (r.position < r.end) return true;
  if (r.exhausted) return false;
  r.position = 0;
  r.end = std::fread(r.block, 1, kReadBlockSize, r.file);
  if (r.end == 0) r.exhausted = true;
  return r.end != 0;
}

}  // namespace

bool ReadLine(LineReader &r) {
  std::size_t n = 0;
  while (n < kMaxPiece && Fill(r)) {
    const unsigned char *start = r.block + r.position;
    std::size_t window = r.end - r.position;
    if (window > kMaxPiece - n) window = kMaxPiece - n;
    auto *newline = static_cast<const unsigned char *>(std::memchr(start, '\n', window));
    std::size_t span = newline ? static_cast<std::size_t>(newline - start) + 1 : window;

    // CR and Ctrl-Z are rare: look for them only within the span, and copy
    // everything before the first one in one go.
    auto *cr = static_cast<const unsigned char *>(std::memchr(start, '\r', span));
    auto *ctrl_z = static_cast<const unsigned char *>(std::memchr(start, kCtrlZ, span));
    const unsigned char *special = cr;
    if (!special || (ctrl_z && ctrl_z < special)) special = ctrl_z;
    std::size_t plain = special ? static_cast<std::size_t>(special - start) : span;
    std::memcpy(r.piece + n, start, plain);
    n += plain;
    r.position += plain;
    if (!special) {
      if (newline) break;
      continue;
    }
    if (*special == kCtrlZ) {  // the text ends here, for good
      r.exhausted = r.ctrl_z = true;
      r.position = r.end;
      break;
    }
    ++r.position;  // the CR: it reads as LF when an LF follows it
    if (Fill(r) && r.block[r.position] == '\n') {
      ++r.position;
      r.piece[n++] = '\n';
      break;
    }
    r.piece[n++] = '\r';
  }
  r.piece[n] = '\0';
  r.length = n;
  return n != 0;
}

}  // namespace quorvin
