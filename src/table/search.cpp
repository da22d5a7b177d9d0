#include "table/search.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "table/chunk.h"

namespace quorvin {
namespace {

constexpr std::uint64_t kEmpty = UINT64_MAX;
constexpr std::size_t kTailBytes = 3;
// The low byte of an entry's tail: the reach, and on which side it lies.
constexpr std::uint32_t kReachMask = 0x7F;          // the bits of the reach
constexpr std::uint32_t kReachCapped = kReachMask;  // a reach of at least this many
constexpr std::uint32_t kReachBelow = 0x80;         // further along with the entry below
constexpr std::uint32_t kTailMask = 0xFFFFFF00;

// A key in its probe-place phase (table.h): the byte from which the probe
// compares, and the low byte of its tail (its reach and side).
constexpr std::uint64_t ProbePlace(std::uint64_t from, std::uint64_t reach) { return from << 8 | reach; }
constexpr std::uint64_t PlaceFrom(std::uint64_t key) { return key >> 8; }
constexpr std::uint32_t PlaceReach(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFF); }

// The three bytes after a key, from the chunk that starts with them, placed
// as the tail's high bytes.
std::uint32_t TailOf(std::uint64_t chunk) { return static_cast<std::uint32_t>(chunk >> 32) & kTailMask; }

// Works out where every probe in [lo, hi) compares and its reach, children
// before their parent, and turns its key from the shared-length phase into
// the probe-place phase (table.h): only the probe itself and probes done
// before it read its shared length. Returns the fewest bytes that
// neighbouring texts share at the positions lo to hi - 1 (kEmpty for an
// empty range).
std::uint64_t PlaceProbes(TranslationEntry *e, std::size_t lo, std::size_t hi, std::size_t count) {
  if (lo >= hi) return kEmpty;
  std::size_t mid = lo + (hi - lo) / 2;
  // e[mid] and e[hi] are still in the shared-length phase.
  std::uint64_t below = std::min(PlaceProbes(e, lo, mid, count), e[mid].key);
  std::uint64_t above = PlaceProbes(e, mid + 1, hi, count);
  // What the probe's text shares with the entries just outside its range.
  std::uint64_t left = lo == 0 ? 0 : below;
  std::uint64_t right = hi == count ? 0 : std::min(above, e[hi].key);
  // Every text in the range shares `common` bytes; the probe's compares from `from`.
  std::uint64_t common = std::min(left, right), from = std::max(left, right);
  std::uint64_t reach = std::min<std::uint64_t>(from - common, kReachCapped);
  if (left > right) reach |= kReachBelow;
  e[mid].key = ProbePlace(from, reach);
  return std::min(below, above);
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
    const std::uint32_t reach = PlaceReach(e[i].key);
    const char *text = texts + e[i].english;
    const std::uint64_t key = PaddedChunkAt(text + from);
    const std::uint64_t next = ChunkIsLast(key) ? 0 : PaddedChunkAt(text + from + kChunkBytes);
    e[i].key = key;
    e[i].tail = TailOf(next) | reach;
  }
}

// The sought text's chunk at byte `from` when fewer than eight bytes remain,
// read without touching a byte past its terminator: the text's last eight
// bytes are read and shifted.
[[gnu::noinline]] std::uint64_t SoughtTail(const char *english, std::size_t length, std::size_t from) {
  std::size_t available = length - from;
  if (available == 0 || length < kChunkBytes) return ChunkOf(english + from, available);
  std::uint64_t chunk = ChunkOf(english + length - kChunkBytes, kChunkBytes);
  return chunk << (8 * (kChunkBytes - available));
}

// The sought text's chunk at byte `from` (from <= length).
inline std::uint64_t SoughtChunk(const char *english, std::size_t length, std::size_t from) {
  if (length - from >= kChunkBytes) [[likely]] return ChunkOf(english + from, kChunkBytes);
  return SoughtTail(english, length, from);
}

// Compares the sought text with a probe's text from byte `from`, which both
// reach; sets *shared to the bytes they share.
int CompareTexts(const char *english, std::size_t length, const char *text, std::size_t from, std::size_t *shared) {
  for (;;) {
    std::uint64_t mine = SoughtChunk(english, length, from);
    std::uint64_t theirs = PaddedChunkAt(text + from);
    if (mine != theirs) {
      *shared = from + SharedChunkBytes(mine, theirs);
      return mine < theirs ? -1 : 1;
    }
    if (ChunkIsLast(mine)) return 0;
    from += kChunkBytes;
  }
}

// The same from the byte where the probe's key starts: its key (in its
// search-key phase, table.h) and tail first, then, when they are equal, the
// text.
int CompareWithKey(const char *english, std::size_t length, const TranslationTable &table,
                   const TranslationEntry &probe, std::size_t from, std::size_t *shared) {
  std::uint64_t mine = SoughtChunk(english, length, from);
  if (mine != probe.key) {
    *shared = from + SharedChunkBytes(mine, probe.key);
    return mine < probe.key ? -1 : 1;
  }
  if (ChunkIsLast(mine)) return 0;
  from += kChunkBytes;
  std::uint32_t mine_tail = TailOf(SoughtChunk(english, length, from));
  std::uint32_t tail = probe.tail & kTailMask;
  if (mine_tail != tail) {
    *shared = from + static_cast<unsigned>(std::countl_zero(mine_tail ^ tail)) / 8;
    return mine_tail < tail ? -1 : 1;
  }
  if ((tail & 0xFF00) == 0) return 0;  // the text ends within the tail
  return CompareTexts(english, length, table.texts + probe.english, from + kTailBytes, shared);
}

}  // namespace

void PrepareSearch(TranslationEntry *entries, std::size_t count, const char *texts) {
  PlaceProbes(entries, 0, count, count);
  ReadKeys(entries, count, texts);
}

const TranslationEntry *FindEntry(const TranslationTable &table, const char *english, std::size_t length) {
  const TranslationEntry *e = table.entries;
  std::size_t lo = 0, hi = static_cast<std::size_t>(table.count);
  std::size_t l = 0, h = 0;  // bytes shared with the entries just below and above the range
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    // Either half's middle is the next probe: ask for both early.
    __builtin_prefetch(&e[lo + (mid - lo) / 2]);
    __builtin_prefetch(&e[mid + 1 + (hi - mid - 1) / 2]);
    const TranslationEntry &probe = e[mid];
    const std::size_t common = std::min(l, h);  // what every text in the range shares
    const std::uint32_t reach = probe.tail & kReachMask;
    std::size_t from = common;
    if (reach != kReachCapped) [[likely]] {
      const std::size_t further = common + reach;
      const std::size_t left = probe.tail & kReachBelow ? further : common;
      const std::size_t right = probe.tail & kReachBelow ? common : further;
      // The side that the sought text goes along with further decides, on
      // a tie the side that the probe goes along with further. When the
      // probe leaves that side's entry later than the sought text does, it
      // is on that entry's side of the sought text; when earlier, on the
      // other side, sharing only that many bytes with it.
      if (l > h || (l == h && left > l)) {
        if (left > l) {
          lo = mid + 1;
          continue;
        }
        if (left < l) {
          hi = mid;
          h = left;
          continue;
        }
      } else if (h > l || right > h) {
        if (right > h) {
          hi = mid;
          continue;
        }
        if (right < h) {
          lo = mid + 1;
          l = right;
          continue;
        }
      }
      from = std::max(l, h);  // == further: where the probe's key starts
    }
    std::size_t shared;
    int c = from == common && reach == kReachCapped
                ? CompareTexts(english, length, table.texts + probe.english, from, &shared)
                : CompareWithKey(english, length, table, probe, from, &shared);
    if (c == 0) return &probe;
    if (c < 0) {
      hi = mid;
      h = shared;
    } else {
      lo = mid + 1;
      l = shared;
    }
  }
  return nullptr;
}

}  // namespace quorvin
