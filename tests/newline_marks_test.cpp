// The ways of marking line feeds agree with the plain byte loop, on the
// shapes that the reader meets: CR LF runs, pieces of 254 to 256 bytes, NUL
// and Ctrl-Z bytes, bytes one bit away from LF, and LFs at the edges of the
// 8-byte words and 64-byte groups.
#include "table/read/newline_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorvin {
namespace {

using MarkFunction = void (*)(const unsigned char *, std::size_t, std::uint64_t *);

struct Way {
  const char *name;
  MarkFunction mark;
};

std::vector<Way> FasterWays() {
  std::vector<Way> ways;
  if constexpr (QUORVIN_NEWLINES_WORDS) ways.push_back({"words", MarkNewlinesWords});
#if defined(QUORVIN_NEWLINES_SSE2_IF_PRESENT)
  if (__builtin_cpu_supports("sse2")) ways.push_back({"sse2", MarkNewlinesSse2});
#elif defined(QUORVIN_NEWLINES_SSE2)
  ways.push_back({"sse2", MarkNewlinesSse2});
#endif
  ways.push_back({"MarkNewlines", MarkNewlines});
  return ways;
}

std::vector<std::uint64_t> Marks(MarkFunction mark, const std::string &bytes) {
  // One word more than needed, poisoned: a way that writes past its words shows.
  std::vector<std::uint64_t> bits((bytes.size() + 63) / 64 + 1, 0xA5A5A5A5A5A5A5A5u);
  mark(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), bits.data());
  return bits;
}

std::string Line(std::size_t length, char fill = 'x') { return std::string(length, fill) + "\n"; }

std::vector<std::pair<std::string, std::string>> Inputs() {
  std::vector<std::pair<std::string, std::string>> inputs = {
      {"empty", ""},
      {"one LF", "\n"},
      {"CR LF runs", std::string(300, '\r') + "\r\n\r\n\r\n" + std::string(70, '\n')},
      {"254-byte line", Line(254) + Line(254)},
      {"255-byte line", Line(255) + Line(255)},
      {"256-byte line", Line(256) + Line(256)},
      {"NUL and Ctrl-Z", std::string("a\0\n\x1a\n\0\0\n", 8) + Line(100, '\0')},
      {"one bit from LF", std::string(64, '\x8a') + std::string(64, '\x0b') + std::string(64, '\x08') +
                              std::string(64, '\x0e') + std::string(64, '\x2a') + "\n\x8a\n"},
      {"all LF", std::string(1000, '\n')},
      {"no LF", std::string(1000, 'y')},
  };
  // An LF at every place around the word and group edges, in blocks of
  // every size around them.
  for (std::size_t size : {7, 8, 9, 63, 64, 65, 127, 128, 129, 200}) {
    for (std::size_t at = 0; at < size; ++at) {
      std::string s(size, 'z');
      s[at] = '\n';
      inputs.push_back({"size " + std::to_string(size) + ", LF at " + std::to_string(at), s});
    }
  }
  std::mt19937 random(12345);
  const char alphabet[] = {'\n', '\r', '\0', '\x1a', '\x8a', ' ', 'a', '\xff'};
  for (int round = 0; round < 20; ++round) {
    std::string s(65536 + round * 37, '\0');
    for (char &c : s) c = alphabet[random() % sizeof alphabet];
    inputs.push_back({"random block " + std::to_string(round), s});
  }
  return inputs;
}

TEST(NewlineMarks, EveryWayAgreesWithTheByteLoop) {
  const auto ways = FasterWays();
  for (const auto &[name, bytes] : Inputs()) {
    const auto expected = Marks(MarkNewlinesBytewise, bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      ASSERT_EQ((expected[i / 64] >> (i % 64)) & 1, bytes[i] == '\n' ? 1u : 0u) << name << " byte " << i;
    }
    if (bytes.size() % 64) {
      ASSERT_EQ(expected[bytes.size() / 64] >> (bytes.size() % 64), 0u) << name << ": bits past the end";
    }
    for (const Way &way : ways)
      EXPECT_EQ(Marks(way.mark, bytes), expected) << name << " (" << way.name << ")";
  }
}

}  // namespace
}  // namespace quorvin
