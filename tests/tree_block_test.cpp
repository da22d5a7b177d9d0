// The ways of counting a block's keys below a sought chunk agree with a
// plain count over the unsigned keys, on keys whose halves sit at the edges
// that the flipped signed compares depend on: 0, the largest chunk, halves
// with and without their top bit, keys that differ only in their low half,
// blocks of one repeated key, and sought chunks equal to a key, just below
// and above one, below every key and above every key.
#include "table/tree_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorvin {
namespace {

using Count = unsigned (*)(const TreeBlock &, TreeProbe);

struct Way {
  const char *name;
  Count count;
};

std::vector<Way> Ways() {
  std::vector<Way> ways = {{"key by key", CountKeyByKey::Below}};
#if defined(QUORVIN_TREE_SSE2_IF_PRESENT)
  if (__builtin_cpu_supports("sse2")) ways.push_back({"sse2", CountBySse2::Below});
#elif defined(QUORVIN_TREE_SSE2)
  ways.push_back({"sse2", CountBySse2::Below});
#endif
  return ways;
}

TreeBlock BlockOf(const std::vector<std::uint64_t> &keys) {
  TreeBlock block;
  for (unsigned i = 0; i < kTreeKeys; ++i) SetTreeKey(block, i, keys[i]);
  return block;
}

TEST(TreeBlock, KeysReadBackAsTheyWereSet) {
  const std::uint64_t kHalves[] = {
      0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x80000000'00000000u, 0xFFFFFFFF'00000000u, UINT64_MAX};
  std::vector<std::uint64_t> keys;
  for (unsigned i = 0; i < kTreeKeys; ++i) keys.push_back(kHalves[i % std::size(kHalves)]);
  const TreeBlock block = BlockOf(keys);
  for (unsigned i = 0; i < kTreeKeys; ++i) EXPECT_EQ(TreeKeyAt(block, i), keys[i]) << i;
}

TEST(TreeBlock, EveryWayCountsTheKeysBelow) {
  const std::uint64_t kEdges[] = {0,
                                  1,
                                  0x7FFFFFFF,
                                  0x80000000,
                                  0xFFFFFFFF,
                                  0x00000001'00000000u,
                                  0x7FFFFFFF'FFFFFFFFu,
                                  0x80000000'00000000u,
                                  0x80000000'80000000u,
                                  0xFFFFFFFF'7FFFFFFFu,
                                  0xFFFFFFFF'80000000u,
                                  UINT64_MAX - 1,
                                  UINT64_MAX};
  std::mt19937_64 random(3);
  std::vector<std::vector<std::uint64_t>> blocks = {
      std::vector<std::uint64_t>(kTreeKeys, 0), std::vector<std::uint64_t>(kTreeKeys, UINT64_MAX),
      std::vector<std::uint64_t>(kTreeKeys, 0x80000000'00000000u)};
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint64_t> keys;
    for (unsigned k = 0; k < kTreeKeys; ++k) {
      // Edges, edges a step off, and keys that share a high half.
      const std::uint64_t edge = kEdges[random() % std::size(kEdges)];
      keys.push_back(i % 3 == 0   ? edge
                     : i % 3 == 1 ? edge + random() % 3 - 1
                                  : (edge & ~0xFFFFFFFFull) | (random() & 0xFFFFFFFF));
    }
    std::sort(keys.begin(), keys.end());
    blocks.push_back(keys);
  }
  for (const Way &way : Ways()) {
    SCOPED_TRACE(way.name);
    for (const std::vector<std::uint64_t> &keys : blocks) {
      const TreeBlock block = BlockOf(keys);
      std::vector<std::uint64_t> sought(std::begin(kEdges), std::end(kEdges));
      for (std::uint64_t key : keys) sought.insert(sought.end(), {key - 1, key, key + 1});
      for (std::uint64_t chunk : sought) {
        const auto expected =
            static_cast<unsigned>(std::lower_bound(keys.begin(), keys.end(), chunk) - keys.begin());
        ASSERT_EQ(way.count(block, ProbeOf(chunk)), expected)
            << std::hex << "chunk " << chunk << ", keys " << keys.front() << " to " << keys.back();
      }
    }
  }
}

}  // namespace
}  // namespace quorvin
