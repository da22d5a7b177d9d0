#include "table/search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "table/chunk.h"
#include "table/search_index.h"

namespace quorvin {
namespace {

constexpr std::uint64_t kEmpty = UINT64_MAX;
constexpr std::size_t kTailBytes = 3;
// The low byte of an entry's tail: its text's lean (search.h), as a signed
// byte, or kLeanCapped for a lean beyond kMaxLean either way.
constexpr std::int64_t kMaxLean = 126;
constexpr std::uint32_t kLeanMask = 0xFF;
constexpr std::uint32_t kLeanCapped = 0x80;
constexpr std::uint32_t kTailMask = 0xFFFFFF00;

// A key in its probe-place phase (table.h): the byte from which the probe
// compares, and the low byte of its tail (its lean).
constexpr std::uint64_t ProbePlace(std::uint64_t from, std::uint32_t lean) { return from << 8 | lean; }
constexpr std::uint64_t PlaceFrom(std::uint64_t key) { return key >> 8; }
constexpr std::uint32_t PlaceLean(std::uint64_t key) { return static_cast<std::uint32_t>(key & kLeanMask); }

// The three bytes after a key, from the chunk that starts with them, placed
// as the tail's high bytes.
std::uint32_t TailOf(std::uint64_t chunk) { return static_cast<std::uint32_t>(chunk >> 32) & kTailMask; }

// Works out where every probe in [lo, hi) compares and its lean, children
// before their parent, and turns its key from the shared-length phase into
// the probe-place phase (table.h): only the probe itself and probes done
// before it read its shared length. The entries at 0 and `count` are the
// ends of a first-byte range, which the range's texts are taken to share no
// byte with. Returns the fewest bytes that neighbouring texts share at the
// positions lo to hi - 1 (kEmpty for an empty range).
std::uint64_t PlaceProbes(TranslationEntry *e, std::size_t lo, std::size_t hi, std::size_t count) {
  if (lo >= hi) return kEmpty;
  std::size_t mid = lo + (hi - lo) / 2;
  // e[mid] and e[hi] are still in the shared-length phase.
  std::uint64_t below = std::min(PlaceProbes(e, lo, mid, count), e[mid].key);
  std::uint64_t above = PlaceProbes(e, mid + 1, hi, count);
  // What the probe's text shares with the entries just outside its range.
  std::uint64_t left = lo == 0 ? 0 : below;
  std::uint64_t right = hi == count ? 0 : std::min(above, e[hi].key);
  const auto lean = static_cast<std::int64_t>(left) - static_cast<std::int64_t>(right);
  const std::uint32_t lean_byte =
      lean < -kMaxLean || lean > kMaxLean ? kLeanCapped : static_cast<std::uint8_t>(lean);
  e[mid].key = ProbePlace(std::max(left, right), lean_byte);
  return std::min(below, above);
}

// Where each first byte's entries begin, from the keys in their shared-length
// phase (table.h): a text that shares no byte with the one before it begins
// a range.
void FindFirstByteRanges(const TranslationEntry *e, std::size_t count, const char *texts,
                         std::uint32_t starts[kFirstByteRanges + 1]) {
  std::size_t next = 0;  // the first byte whose start is still to be set
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0 && e[i].key != 0) continue;
    const auto byte = static_cast<unsigned char>(texts[e[i].english]);
    for (; next <= byte; ++next) starts[next] = static_cast<std::uint32_t>(i);
  }
  for (; next <= kFirstByteRanges; ++next) starts[next] = static_cast<std::uint32_t>(count);
}

// Reads each probe's key and tail from its text, where PlaceProbes put it:
// turns each key from the probe-place phase into the search-key phase
// (table.h).
void ReadKeys(TranslationEntry *e, std::size_t count, const char *texts) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kReadAhead < count) {
      __builtin_prefetch(texts + e[i + kReadAhead].english + PlaceFrom(e[i + kReadAhead].key));
    }
    const std::uint64_t from = PlaceFrom(e[i].key);
    const std::uint32_t lean = PlaceLean(e[i].key);
    const char *text = texts + e[i].english;
    const std::uint64_t key = PaddedChunkAt(text + from);
    const std::uint64_t next = ChunkIsLast(key) ? 0 : PaddedChunkAt(text + from + kChunkBytes);
    e[i].key = key;
    e[i].tail = TailOf(next) | lean;
  }
}

// The sought text, readable eight bytes at a time at any byte up to its end
// (from <= length), bytes past its end reading as zero. A text of up to
// kCopied bytes is copied, with zero bytes after it, so that reading a chunk
// is one load; a longer one is read where it lies, its last chunk shifted
// into place, with no read past its end.
constexpr std::size_t kCopied = 248;

class CopiedText {
 public:
  CopiedText(const char *english, std::size_t length) {
    std::memcpy(copy_, english, length);
    std::memset(copy_ + length, 0, kChunkBytes);
  }
  std::uint64_t ChunkAt(std::size_t from) const { return ChunkOf(copy_ + from, kChunkBytes); }

 private:
  char copy_[kCopied + kChunkBytes];
};

class LongText {
 public:
  LongText(const char *english, std::size_t length) : text_(english), length_(length) {}
  std::uint64_t ChunkAt(std::size_t from) const {
    const std::size_t at = std::min(from, length_ - kChunkBytes);
    const std::size_t shift = 8 * (from - at);  // 0 to 64
    return ChunkOf(text_ + at, kChunkBytes) << shift / 2 << (shift - shift / 2);
  }

 private:
  const char *text_;
  std::size_t length_;  // at least kCopied
};

// What a probe tells the search: the sought text is the probe's, or it is
// in the half below or above the probe, where the probe becomes the bound on
// that side, sharing `shared` bytes with the sought text.
struct Step {
  enum Kind : unsigned { kBelow = 0, kAbove = 1, kFound = 2 };
  Kind kind;
  std::size_t shared;
};

constexpr Step kFoundStep = {Step::kFound, 0};

// A step from a comparison of the sought text with the probe's: its sign,
// and the bytes they share.
Step StepOf(int c, std::size_t shared) {
  return c == 0 ? kFoundStep : Step{c < 0 ? Step::kBelow : Step::kAbove, shared};
}

// Compares the sought text with a probe's text from byte `from`, which both
// reach.
template <class Text> Step ByTexts(const Text &sought, const char *text, std::size_t from) {
  for (;;) {
    std::uint64_t mine = sought.ChunkAt(from);
    std::uint64_t theirs = PaddedChunkAt(text + from);
    if (mine != theirs) return StepOf(mine < theirs ? -1 : 1, from + SharedChunkBytes(mine, theirs));
    if (ChunkIsLast(mine)) return kFoundStep;
    from += kChunkBytes;
  }
}

// When the sought text's chunk at `from` equals the probe's key (so both go
// on, or both end there): its tail, and then the text, from where the key
// ends.
template <class Text>
[[gnu::noinline]] Step ByTail(const Text &sought, const char *texts, const TranslationEntry &probe,
                              std::size_t from) {
  if (ChunkIsLast(probe.key)) return kFoundStep;
  from += kChunkBytes;
  const std::uint32_t mine = TailOf(sought.ChunkAt(from));
  const std::uint32_t tail = probe.tail & kTailMask;
  if (mine != tail) {
    return StepOf(mine < tail ? -1 : 1, from + static_cast<unsigned>(std::countl_zero(mine ^ tail)) / 8);
  }
  if ((tail & 0xFF00) == 0) return kFoundStep;  // the text ends within the tail
  return ByTexts(sought, texts + probe.english, from + kTailBytes);
}

// The bytes that the sought text shares with the entries just below and
// just above the range of the probe in hand (0 for the ends of a first-byte
// range).
struct Bounds {
  std::size_t below, above;
};

// Two texts of a range whose leans differ: the one that leans further
// towards the entry below is the smaller, and beyond the `common` bytes of
// the range they share the smaller lean when they lean the same way, no
// more when not.
Step ByLeans(std::int64_t mine, std::int64_t theirs, std::size_t common) {
  const std::int64_t beyond = std::max({std::int64_t{0}, std::min(mine, theirs), -std::max(mine, theirs)});
  return {theirs > mine ? Step::kAbove : Step::kBelow, common + static_cast<std::size_t>(beyond)};
}

// Equal leans: the probe's key holds its text from `from`, the byte where
// both texts leave the entries around the range; its tail and text decide
// when the key is equal too.
template <class Text>
Step ByKey(const Text &sought, const char *texts, const TranslationEntry &probe, std::size_t from) {
  const std::uint64_t chunk = sought.ChunkAt(from);
  if (chunk == probe.key) [[unlikely]]
    return ByTail(sought, texts, probe, from);
  return {chunk > probe.key ? Step::kAbove : Step::kBelow, from + SharedChunkBytes(chunk, probe.key)};
}

// One probe, decided by the first step that can: a probe whose lean is
// capped compares the texts from the bytes that the whole range shares;
// otherwise differing leans decide, and equal ones leave it to the key.
// (A variant that worked out both and chose without a branch mispredicted
// far less but ran slower: each probe then waits for the one before.)
template <class Text>
Step Decide(const Text &sought, const char *texts, const TranslationEntry &probe, Bounds bounds) {
  const std::size_t common = std::min(bounds.below, bounds.above),
                    from = std::max(bounds.below, bounds.above);
  const std::uint32_t lean_byte = probe.tail & kLeanMask;
  if (lean_byte == kLeanCapped) [[unlikely]]
    return ByTexts(sought, texts + probe.english, common);
  const std::int64_t theirs = static_cast<std::int8_t>(lean_byte);
  const auto mine = static_cast<std::int64_t>(bounds.below) - static_cast<std::int64_t>(bounds.above);
  if (mine != theirs) return ByLeans(mine, theirs, common);
  return ByKey(sought, texts, probe, from);
}

// The bounds for the half of the range that the step goes on to.
Bounds Narrowed(Bounds bounds, Step step) {
  return step.kind == Step::kAbove ? Bounds{step.shared, bounds.above} : Bounds{bounds.below, step.shared};
}

// The search over the sorted range of entries whose texts begin with the
// sought text's first byte, halving it at its middle.
template <class Text>
const TranslationEntry *Search(const TranslationTable &table, const Text &sought, unsigned char first_byte) {
  const TranslationEntry *e = table.entries;
  std::size_t lo = table.first_byte_starts[first_byte], hi = table.first_byte_starts[first_byte + 1];
  Bounds bounds = {0, 0};
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    // Either half's middle is the next probe: ask for both early.
    __builtin_prefetch(&e[lo + (mid - lo) / 2]);
    __builtin_prefetch(&e[mid + 1 + (hi - mid - 1) / 2]);
    const Step step = Decide(sought, table.texts, e[mid], bounds);
    if (step.kind == Step::kFound) return &e[mid];
    bounds = Narrowed(bounds, step);
    if (step.kind == Step::kAbove) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return nullptr;
}

}  // namespace

void PrepareSearch(TranslationEntry *entries, std::size_t count, const char *texts,
                   std::uint32_t first_byte_starts[kFirstByteRanges + 1]) {
  FindFirstByteRanges(entries, count, texts, first_byte_starts);
  for (std::size_t b = 0; b < kFirstByteRanges; ++b) {
    const std::size_t lo = first_byte_starts[b], n = first_byte_starts[b + 1] - lo;
    PlaceProbes(entries + lo, 0, n, n);
  }
  ReadKeys(entries, count, texts);
}

const TranslationEntry *FindEntry(const TranslationTable &table, const char *english, std::size_t length) {
  if (table.index.slots) return FindIndexed(table, english, length);
  const auto first_byte = static_cast<unsigned char>(english[0]);
  if (length <= kCopied) return Search(table, CopiedText(english, length), first_byte);
  return Search(table, LongText(english, length), first_byte);
}

}  // namespace quorvin
