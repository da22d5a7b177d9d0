#include "table/read/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "table/read/file_read.h"
#include "table/read/newline_marks.h"

namespace quorvin {
namespace {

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

// Brings every kind's next occurrence up to the read position, and the
// nearest of them.
void RefreshRare(LineReader &r) {
  std::size_t nearest = r.end;
  for (int kind = 0; kind < kRareKinds; ++kind) nearest = std::min(nearest, Next(r, kind));
  r.next_rare = nearest;
}

// The first LF in block[from, limit), or limit.
[[gnu::always_inline]] inline std::size_t NextNewline(const LineReader &r, std::size_t from,
                                                      std::size_t limit) {
  std::size_t word = from / 64;
  std::uint64_t bits = r.newlines[word] & (~std::uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++word * 64 >= limit) return limit;
    bits = r.newlines[word];
  }
  // In halves: on 32-bit targets a 64-bit count would call a libgcc helper.
  const auto low = static_cast<std::uint32_t>(bits);
  const unsigned zeros =
      low ? std::countr_zero(low) : 32 + std::countr_zero(static_cast<std::uint32_t>(bits >> 32));
  std::size_t at = word * 64 + zeros;
  return at < limit ? at : limit;
}

// True when block[position, stop) holds none of the bytes a plain piece lacks
// (the CR aside, which the caller handles).
bool PlainUpTo(LineReader &r, std::size_t stop) {
  return Next(r, kRareNul) >= stop && Next(r, kRareBackslash) >= stop && Next(r, kRareVt) >= stop &&
         Next(r, kRareFf) >= stop;
}

// Reads the next block's worth of the source into the block: the count read.
std::size_t ReadSource(LineReader &r) {
  if (r.file) return ReadFileBytes(r.file, r.block, kReadBlockSize);
  const std::size_t n = std::min(r.memory_left, kReadBlockSize);
  if (n) std::memcpy(r.block, r.memory, n);
  r.memory += n;
  r.memory_left -= n;
  return n;
}

// Finds the rare bytes and marks the LFs of a block just filled.
void ScanBlock(LineReader &r) {
  for (int kind = 0; kind < kRareKinds; ++kind) r.next[kind] = Find(r, kind);
  RefreshRare(r);
  MarkNewlines(r.block, r.end, r.newlines);
}

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// Makes at least one raw byte available; false when the file has no more.
// A read that gives nothing, at the end of the file or through a read error,
// ends the file for good.
bool Fill(LineReader &r) {
  if (r.position < r.end) return true;
  if (r.exhausted) return false;
  r.block_offset += r.end;
  r.position = 0;
  r.end = ReadSource(r);
  if (r.end == 0) {
    r.exhausted = true;
    return false;
  }
  if (r.block_offset == 0 && r.end >= sizeof kByteOrderMark &&
      std::memcmp(r.block, kByteOrderMark, sizeof kByteOrderMark) == 0) {
    r.byte_order_mark = true;
    r.position = sizeof kByteOrderMark;
  }
  ScanBlock(r);
  return true;
}

// The length of the piece that starts at the read position if it lies whole
// in the block, before any CR or Ctrl-Z; 0 when it does not. Sets r.plain.
std::size_t InPlaceSpan(LineReader &r) {
  std::size_t window = r.end - r.position;
  if (window > kMaxPiece) window = kMaxPiece;
  std::size_t newline = NextNewline(r, r.position, r.position + window) - r.position;
  std::size_t span = newline < window ? newline + 1 : window;
  if (newline == window && span < kMaxPiece) return 0;  // the line goes on in the next block
  std::size_t stop = r.position + span;
  if (stop <= r.next_rare) {  // nothing that needs care before the piece ends
    r.plain = true;
    return span;
  }
  if (Next(r, kRareCr) < stop || Next(r, kRareCtrlZ) < stop) return 0;
  r.plain = PlainUpTo(r, stop);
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
    std::size_t newline_at = NextNewline(r, r.position, r.position + window) - r.position;
    bool newline = newline_at < window;
    std::size_t span_end = r.position + (newline ? newline_at + 1 : window);
    std::size_t special = std::min(Next(r, kRareCr), Next(r, kRareCtrlZ));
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
      r.exhausted = r.ctrl_z = true;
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

void StartAhead(LineReader &ahead, const LineReader &from) {
  // The rest of from's block first; the file stands where that block ends,
  // and so do the bytes in memory, which `ahead` reads from a place of its
  // own.
  ahead.file = from.file;
  ahead.memory = from.memory;
  ahead.memory_left = from.memory_left;
  ahead.end = from.end - from.position;
  std::memcpy(ahead.block, from.block + from.position, ahead.end);
  ahead.position = 0;
  ahead.block_offset = FileOffset(from);
  ahead.exhausted = from.exhausted;
  ScanBlock(ahead);
}

void ResumeAfterAhead(LineReader &from, const LineReader &ahead) {
  if (!from.file) return;  // bytes in memory: `from` never left its place
  const std::uint64_t needed = from.block_offset + from.end;
  if (ahead.block_offset + ahead.end == needed) return;  // the file was not read on
  if (!SeekFileBytes(from.file, needed)) from.exhausted = true;
}

bool ReadLine(LineReader &r) {
  if (r.position == r.end && !Fill(r)) {
    r.piece = r.copy;
    r.length = 0;
    return false;
  }
  if (std::size_t span = InPlaceSpan(r)) {
    r.piece = reinterpret_cast<const char *>(r.block + r.position);
    r.length = span;
    r.position += span;
    if (r.position > r.next_rare) RefreshRare(r);
    return true;
  }
  r.piece = r.copy;
  r.length = CopyPiece(r);
  return r.length != 0;
}

}  // namespace quorvin
