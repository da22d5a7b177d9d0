// A block of the ordered index (search_tree.h): eight 64-bit keys (chunks,
// chunk.h) in ascending order, in one 64-byte cache line, and how many of
// them lie below a sought chunk.
//
// Each key is kept as two 32-bit halves with their top bits flipped, the
// high halves of all eight first and then the low ones, so that signed
// 32-bit compares order them as the unsigned chunks are ordered: four keys
// are compared at once by SSE2, which has no 64-bit compare. Two ways to
// count, built wherever their instructions exist, with the same result: key
// by key (anywhere), and by SSE2 (x86: always on x86-64; on 32-bit x86, such
// as the DLL's, built for SSE2 alone and used only when the processor has
// it, as the line reader's marking is).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
# define QUORVIN_TREE_SSE2 1
#elif defined(__i386__) && defined(__GNUC__)
# define QUORVIN_TREE_SSE2 1
# define QUORVIN_TREE_SSE2_IF_PRESENT 1  // chosen when the processor has it
#endif

#if defined(QUORVIN_TREE_SSE2)
# include <emmintrin.h>
#endif
#if defined(QUORVIN_TREE_SSE2_IF_PRESENT)
# define QUORVIN_TREE_SSE2_TARGET [[gnu::target("sse2")]]
#else
# define QUORVIN_TREE_SSE2_TARGET
#endif

namespace quorvin {

#if defined(QUORVIN_TREE_WIDE_BLOCKS)  // a trial: two cache lines a block
inline constexpr unsigned kTreeKeys = 16;
inline constexpr unsigned kTreeKeyBits = 4;
#else
inline constexpr unsigned kTreeKeys = 8;     // the keys of a block
inline constexpr unsigned kTreeKeyBits = 3;  // log2 of that
#endif
inline constexpr std::uint64_t kTreeTop = UINT64_MAX;  // the key of padding, and of a level's last block

struct alignas(64) TreeBlock {
  std::int32_t high[kTreeKeys];
  std::int32_t low[kTreeKeys];
};

// A chunk's halves as a block holds them.
struct TreeProbe {
  std::int32_t high, low;
};

constexpr std::int32_t Flipped(std::uint32_t half) { return static_cast<std::int32_t>(half ^ 0x80000000u); }
constexpr std::uint32_t Unflipped(std::int32_t half) {
  return static_cast<std::uint32_t>(half) ^ 0x80000000u;
}

constexpr TreeProbe ProbeOf(std::uint64_t chunk) {
  return {Flipped(static_cast<std::uint32_t>(chunk >> 32)), Flipped(static_cast<std::uint32_t>(chunk))};
}

inline void SetTreeKey(TreeBlock &block, unsigned slot, std::uint64_t key) {
  const TreeProbe halves = ProbeOf(key);
  block.high[slot] = halves.high;
  block.low[slot] = halves.low;
}

inline std::uint64_t TreeKeyAt(const TreeBlock &block, unsigned slot) {
  return std::uint64_t{Unflipped(block.high[slot])} << 32 | Unflipped(block.low[slot]);
}

// The keys of `block` below `probe`: 0 to 8. The keys ascend, so those
// below are the first ones.
struct CountKeyByKey {
  static unsigned Below(const TreeBlock &block, TreeProbe probe) {
    unsigned below = 0;
    for (unsigned i = 0; i < kTreeKeys; ++i) {
      below += static_cast<unsigned>(block.high[i] < probe.high) |
               static_cast<unsigned>((block.high[i] == probe.high) & (block.low[i] < probe.low));
    }
    return below;
  }
};

#if defined(QUORVIN_TREE_SSE2)
// All ones in each 32-bit lane whose key, of the four at `high` and `low`,
// is below the probe's halves.
QUORVIN_TREE_SSE2_TARGET inline __m128i FourBelow(const std::int32_t *high, const std::int32_t *low,
                                                  __m128i probe_high, __m128i probe_low) {
  const __m128i h = _mm_load_si128(reinterpret_cast<const __m128i *>(high));
  const __m128i l = _mm_load_si128(reinterpret_cast<const __m128i *>(low));
  return _mm_or_si128(_mm_cmplt_epi32(h, probe_high),
                      _mm_and_si128(_mm_cmpeq_epi32(h, probe_high), _mm_cmplt_epi32(l, probe_low)));
}

struct CountBySse2 {
  QUORVIN_TREE_SSE2_TARGET static unsigned Below(const TreeBlock &block, TreeProbe probe) {
    const __m128i high = _mm_set1_epi32(probe.high), low = _mm_set1_epi32(probe.low);
    // Narrowed to 16 bits a key, the answers make a mask of two bits a key,
    // ones for the keys below, which come first.
# if defined(QUORVIN_TREE_WIDE_BLOCKS)
    const __m128i below =
        _mm_packs_epi16(_mm_packs_epi32(FourBelow(block.high, block.low, high, low),
                                        FourBelow(block.high + 4, block.low + 4, high, low)),
                        _mm_packs_epi32(FourBelow(block.high + 8, block.low + 8, high, low),
                                        FourBelow(block.high + 12, block.low + 12, high, low)));
    return static_cast<unsigned>(std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(below))));
# else
    const __m128i below = _mm_packs_epi32(FourBelow(block.high, block.low, high, low),
                                          FourBelow(block.high + 4, block.low + 4, high, low));
    return static_cast<unsigned>(std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(below)))) / 2;
# endif
  }
};
#endif

}  // namespace quorvin
