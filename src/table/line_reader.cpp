#include "table/line_reader.h"

#include <cstring>

namespace quorvin {
namespace {

constexpr std::size_t kMaxPiece = kLineBufferSize - 1;
constexpr unsigned char kRareValue[kRareKinds] = {'\r', 0x1A, '\0', '\\', '\v', '\f'};

std::size_t Find(const LineReader &r, int kind) {
  auto *at = static_cast<const unsigned char *>(
      std::memchr(r.block + r.position, kRareValue[kind], r.end - r.position));
  return at ? static_cast<std::size_t>(at - r.block) : r.end;
}

// Where the next byte of `kind` lies, at or after the read position.
std::size_t Next(LineReader &r, int kind) {
  if (r.next[kind] < r.position) r.next[kind] = Find(r, kind);
  return r.next[kind];
}

// True when block[position, stop) holds none of the bytes a plain piece lacks
// (the CR aside, which the caller handles).
bool PlainUpTo(LineReader &r, std::size_t stop) {
  return Next(r, kRareNul) >= stop && Next(r, kRareBackslash) >= stop && Next(r, kRareVt) >= stop &&
         Next(r, kRareFf) >= stop;
}

// Makes at least one raw byte available; false when the file has no more.
bool Fill(LineReader &r) {
  if (r.position < r.end) return true;
  if (r.exhausted) return false;
  r.position = 0;
  r.end = std::fread(r.block, 1, kReadBlockSize, r.file);
  if (r.end == 0) {
    r.exhausted = true;
    return false;
  }
  for (int kind = 0; kind < kRareKinds; ++kind) r.next[kind] = Find(r, kind);
  return true;
}

// The length of the piece that starts at the read position if it lies whole
// in the block, before any CR or Ctrl-Z; 0 when it does not.
std::size_t InPlaceSpan(LineReader &r) {
  std::size_t window = r.end - r.position;
  if (window > kMaxPiece) window = kMaxPiece;
  const unsigned char *start = r.block + r.position;
  auto *newline = static_cast<const unsigned char *>(std::memchr(start, '\n', window));
  std::size_t span = newline ? static_cast<std::size_t>(newline - start) + 1 : window;
  if (!newline && span < kMaxPiece) return 0;  // the line goes on in the next block
  std::size_t stop = r.position + span;
  if (Next(r, kRareCr) < stop || Next(r, kRareCtrlZ) < stop) return 0;
  return span;
}

// Builds the piece in reader.copy: across block boundaries, with CR LF read
// as LF and a Ctrl-Z ending the file.
std::size_t CopyPiece(LineReader &r) {
  std::size_t n = 0;
  r.plain = true;
  while (n < kMaxPiece && Fill(r)) {
    std::size_t window = r.end - r.position;
    if (window > kMaxPiece - n) window = kMaxPiece - n;
    const unsigned char *start = r.block + r.position;
    auto *newline = static_cast<const unsigned char *>(std::memchr(start, '\n', window));
    std::size_t span_end = r.position + (newline ? static_cast<std::size_t>(newline - start) + 1 : window);
    std::size_t special = Next(r, kRareCr) < Next(r, kRareCtrlZ) ? Next(r, kRareCr) : Next(r, kRareCtrlZ);
    bool hit = special < span_end;  // a CR or Ctrl-Z comes before the span ends
    std::size_t stop = hit ? special : span_end;
    r.plain = r.plain && PlainUpTo(r, stop);
    std::memcpy(r.copy + n, start, stop - r.position);
    n += stop - r.position;
    r.position = stop;
    if (!hit) {
      if (newline) break;
      continue;
    }
    if (r.block[special] == 0x1A) {  // the text ends here, for good
      r.exhausted = true;
      r.position = r.end;
      break;
    }
    ++r.position;  // the CR: it reads as LF when an LF follows it
    if (Fill(r) && r.block[r.position] == '\n') {
      ++r.position;
      r.copy[n++] = '\n';
      break;
    }
    r.copy[n++] = '\r';
    r.plain = false;
  }
  r.copy[n] = '\0';
  return n;
}

}  // namespace

bool ReadLine(LineReader &r) {
  if (!Fill(r)) {
    r.piece = r.copy;
    r.length = 0;
    return false;
  }
  if (std::size_t span = InPlaceSpan(r)) {
    r.plain = PlainUpTo(r, r.position + span);
    r.piece = reinterpret_cast<const char *>(r.block + r.position);
    r.length = span;
    r.position += span;
    return true;
  }
  r.piece = r.copy;
  r.length = CopyPiece(r);
  return r.length != 0;
}

}  // namespace quorvin
