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

}  // namespace
}  // namespace quorvin::testing
