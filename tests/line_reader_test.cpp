// The reader's own text mode against a plain model of it: translate the
// whole file first (CR LF to LF, stop at Ctrl-Z), then cut lines into pieces
// of at most 255 bytes. Files larger than one read block put CR LF pairs and
// Ctrl-Z on the block boundaries.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/alloc.h"
#include "support/reference_reader.h"
#include "support/temp_file.h"
#include "table/read/line_reader.h"

namespace quorvin::testing {
namespace {

// The reader's pieces of a file holding `raw`; `look` sees the reader after
// each piece, with the pieces so far.
std::vector<std::string> ReaderPieces(
    const std::string &raw,
    const std::function<void(const LineReader &, const std::vector<std::string> &)> &look = {}) {
  TempFile file(raw);
  std::FILE *f = std::fopen(file.path(), "rb");
  LineReader reader;
  reader.file = f;
  reader.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
  std::vector<std::string> pieces;
  while (ReadLine(reader)) {
    pieces.emplace_back(reader.piece, reader.length);
    if (look) look(reader, pieces);
  }
  Release(reader.block);
  std::fclose(f);
  return pieces;
}

TEST(LineReader, MatchesTheTextModeModel) {
  std::mt19937 random(12345);
  const char alphabet[] = {'a', 'b', ' ', '\n', '\r', '\r', '\0', '\x1a'};
  for (int round = 0; round < 40; ++round) {
    std::string raw;
    std::size_t size = round < 20 ? random() % 600 : kReadBlockSize - 300 + random() % 600;
    for (std::size_t i = 0; i < size; ++i) {
      unsigned pick = random() % 100;
      // Mostly letters, with long runs so that lines pass 255 bytes.
      raw += pick < 85 ? 'a' : alphabet[pick % (round % 3 == 0 ? 8 : 7)];
    }
    EXPECT_EQ(ReaderPieces(raw), ReferencePieces(raw)) << "round " << round;
  }
}

TEST(LineReader, FileOffsetCountsTheFilesBytesReadSoFar) {
  // Lines of LF and of CR LF over three read blocks: after each line, the
  // offset is that of the next line in the file, its CRs counted.
  std::mt19937 random(7);
  std::string raw;
  std::vector<std::uint64_t> ends;  // where each line ends in the file
  while (raw.size() < 3 * kReadBlockSize) {
    raw += std::string(random() % 200, 'a') + (random() % 2 ? "\r\n" : "\n");
    ends.push_back(raw.size());
  }
  std::vector<std::uint64_t> offsets;
  ReaderPieces(raw, [&](const LineReader &reader, const std::vector<std::string> &) {
    offsets.push_back(FileOffset(reader));
  });
  EXPECT_EQ(offsets, ends);
}

// A piece is plain when it holds no NUL, backslash, CR, VT or FF, and no LF
// but a last one.
bool ModelPlain(const std::string &piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    char c = piece[i];
    if (c == '\0' || c == '\\' || c == '\r' || c == '\v' || c == '\f') return false;
    if (c == '\n' && i + 1 != piece.size()) return false;
  }
  return true;
}

TEST(LineReader, TellsWhichPiecesArePlain) {
  std::mt19937 random(54321);
  const char rare[] = {'\n', '\n', '\r', '\0', '\\', '\v', '\f', '\x1a'};
  for (int round = 0; round < 40; ++round) {
    std::string raw;
    std::size_t size = round < 20 ? random() % 2000 : 2 * kReadBlockSize - 300 + random() % 600;
    for (std::size_t i = 0; i < size; ++i) {
      unsigned pick = random() % 200;
      raw += pick < 190 ? 'a' : rare[pick % (round % 2 ? 8 : 7)];
    }
    const std::vector<std::string> pieces =
        ReaderPieces(raw, [round](const LineReader &reader, const std::vector<std::string> &so_far) {
          EXPECT_EQ(reader.plain, ModelPlain(so_far.back()))
              << "round " << round << ", piece " << so_far.size();
        });
    EXPECT_EQ(pieces, ReferencePieces(raw)) << "round " << round;
  }
}

TEST(LineReader, CrLfAcrossTheReadBlockBoundary) {
  std::string raw;
  while (raw.size() < kReadBlockSize - 1) raw += std::string(99, 'x') + '\n';
  raw.resize(kReadBlockSize - 1);
  raw += "\r\nend\r";
  EXPECT_EQ(ReaderPieces(raw), ReferencePieces(raw));
  EXPECT_EQ(ReaderPieces(raw).back(), "end\r");
}

TEST(LineReader, SkipsAByteOrderMarkAtTheStartOfTheFileOnly) {
  // At the start of the file it is no byte of the first line; at the start
  // of the second read block, or of a line, it is three bytes of text.
  std::string raw = "\xEF\xBB\xBF:ENGLISH:\n";
  while (raw.size() < kReadBlockSize) raw += std::string(99, 'x') + '\n';
  raw.resize(kReadBlockSize - 1);
  raw += "\n\xEF\xBB\xBF\n\xEF\xBB\xBF.\n";
  bool marked = false;
  const std::vector<std::string> pieces = ReaderPieces(
      raw,
      [&](const LineReader &reader, const std::vector<std::string> &) { marked = reader.byte_order_mark; });
  EXPECT_TRUE(marked);
  EXPECT_EQ(pieces.front(), ":ENGLISH:\n");
  EXPECT_EQ(pieces, ReferencePieces(raw));
  EXPECT_EQ(pieces[pieces.size() - 2], "\xEF\xBB\xBF\n");
  EXPECT_EQ(ReaderPieces("\xEF\xBB\xBF"), std::vector<std::string>{});
}

TEST(LineReader, ReadsAheadAndGoesOnWhereItStood) {
  // Stopped after some pieces of a file of three and a half read blocks, a
  // reader ahead gives every later piece; the reader then goes on with the
  // same pieces as if it had never been read ahead of.
  std::mt19937 random(99);
  std::string raw;
  while (raw.size() < 3 * kReadBlockSize + kReadBlockSize / 2) {
    raw += std::string(random() % 300, 'a') + (random() % 3 ? "\n" : "\r\n");
  }
  const std::vector<std::string> all = ReferencePieces(raw);
  TempFile file(raw);
  for (std::size_t stop : {std::size_t{0}, std::size_t{1}, all.size() / 3, all.size() - 1, all.size()}) {
    std::FILE *f = std::fopen(file.path(), "rb");
    LineReader reader, ahead;
    reader.file = f;
    reader.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
    ahead.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
    std::vector<std::string> before, later, after;
    while (before.size() < stop && ReadLine(reader)) before.emplace_back(reader.piece, reader.length);
    StartAhead(ahead, reader);
    while (ReadLine(ahead)) later.emplace_back(ahead.piece, ahead.length);
    ResumeAfterAhead(reader, ahead);
    while (ReadLine(reader)) after.emplace_back(reader.piece, reader.length);
    const std::vector<std::string> rest(all.begin() + static_cast<std::ptrdiff_t>(stop), all.end());
    EXPECT_EQ(later, rest) << "ahead after " << stop << " pieces";
    EXPECT_EQ(after, rest) << "resumed after " << stop << " pieces";
    Release(reader.block);
    Release(ahead.block);
    std::fclose(f);
  }
}

}  // namespace
}  // namespace quorvin::testing
