#include "table/search_index.h"

#include <bit>
#include <cstring>

#include "base/alloc.h"

namespace quorvin {
namespace {

constexpr std::uint64_t kMultiplierA = 0x9E3779B97F4A7C15u;
constexpr std::uint64_t kMultiplierB = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t kMultiplierC = 0xFF51AFD7ED558CCDu;

std::uint64_t Load64(const unsigned char *at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

std::uint32_t Load32(const unsigned char *at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// One step of a lane: the word taken in, and the lane's bits spread
// downwards again. Both halves are invertible, so two texts that differ in
// one word leave the lane different.
std::uint64_t Step(std::uint64_t lane, std::uint64_t word, std::uint64_t multiplier) {
  lane = (lane ^ word) * multiplier;
  return lane ^ (lane >> 32);
}

// A slot of the index: the entry's number plus one below `index_bits`, its
// tag above. A table has at most INT32_MAX entries, so index_bits is at most
// 31 and every tag has a bit at least.
struct SlotLayout {
  unsigned index_bits;

  std::uint32_t TagOf(std::uint32_t hash) const { return hash & (UINT32_MAX >> index_bits); }
  std::uint32_t TagOfSlot(std::uint32_t slot) const { return slot >> index_bits; }
  std::size_t EntryOf(std::uint32_t slot) const { return (slot & ((1u << index_bits) - 1)) - 1; }
  std::uint32_t Slot(std::uint32_t hash, std::size_t entry) const {
    return TagOf(hash) << index_bits | static_cast<std::uint32_t>(entry + 1);
  }
};

// The home slot of a hash: its high bits scaled to the slot count.
std::size_t HomeOf(std::uint32_t hash, std::uint32_t slot_count) {
  return static_cast<std::size_t>((std::uint64_t{hash} * slot_count) >> 32);
}

}  // namespace

std::size_t IndexSlots(std::size_t count) { return count + count / 2 + 1; }

std::uint32_t TextHash(const char *text, std::size_t length) {
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  const unsigned char *end = p + length;
  std::uint64_t a = kMultiplierC ^ (std::uint64_t{length} * kMultiplierA), b = kMultiplierB;
  // Sixteen bytes a step in two independent lanes; the last (up to) sixteen
  // bytes are read from the end, overlapping what went before.
  if (length > 16) {
    for (; end - p > 16; p += 16) {
      a = Step(a, Load64(p), kMultiplierA);
      b = Step(b, Load64(p + 8), kMultiplierB);
    }
    a = Step(a, Load64(end - 16), kMultiplierA);
    b = Step(b, Load64(end - 8), kMultiplierB);
  } else if (length >= 8) {
    a = Step(a, Load64(p), kMultiplierA);
    b = Step(b, Load64(end - 8), kMultiplierB);
  } else if (length >= 4) {
    a = Step(a, Load32(p), kMultiplierA);
    b = Step(b, Load32(end - 4), kMultiplierB);
  } else if (length > 0) {
    a = Step(a, std::uint64_t{p[0]} | std::uint64_t{p[length / 2]} << 8 | std::uint64_t{end[-1]} << 16,
             kMultiplierA);
  }
  std::uint64_t h = (a ^ std::rotl(b, 29)) * kMultiplierC;
  h ^= h >> 29;
  h *= kMultiplierA;
  return static_cast<std::uint32_t>(h >> 32);
}

void BuildSearchIndex(const TranslationEntry *entries, std::size_t count, SearchIndex &index) {
  index = {};
  if (count == 0) return;
  const std::size_t homes = IndexSlots(count);
  const std::size_t total = homes + kLongestProbe;
  auto *slots = AllocateArray<std::uint32_t>(total);
  if (!slots) return;
  std::memset(slots, 0, total * sizeof *slots);
  index.slots = slots;
  index.slot_count = static_cast<std::uint32_t>(homes);
  index.index_bits = static_cast<unsigned>(std::bit_width(count));
  const SlotLayout layout = {index.index_bits};
  std::size_t longest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t hash = entries[i].tail;
    const std::size_t home = HomeOf(hash, index.slot_count);
    std::size_t at = home;
    while (slots[at] != 0) {
      if (++at - home > kLongestProbe) {
        Release(slots);
        index = {};
        return;
      }
    }
    slots[at] = layout.Slot(hash, i);
    if (at - home > longest) longest = at - home;
  }
  index.longest_probe = static_cast<std::uint32_t>(longest);
}

const TranslationEntry *FindIndexed(const TranslationTable &table, const char *english, std::size_t length) {
  const SearchIndex &index = table.index;
  const SlotLayout layout = {index.index_bits};
  const std::uint32_t hash = TextHash(english, length);
  const std::uint32_t tag = layout.TagOf(hash);
  const std::uint32_t *slot = index.slots + HomeOf(hash, index.slot_count);
  for (const std::uint32_t *last = slot + index.longest_probe; slot <= last; ++slot) {
    const std::uint32_t s = *slot;
    if (s == 0) return nullptr;
    if (layout.TagOfSlot(s) != tag) continue;
    const TranslationEntry &entry = table.entries[layout.EntryOf(s)];
    if (std::strcmp(table.texts + entry.english, english) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace quorvin
