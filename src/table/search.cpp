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
constexpr std::uint32_t kReach = 0x7F;      // bytes further, or kFarReach
constexpr std::uint32_t kFarReach = 0x7F;   // at least that many
constexpr std::uint32_t kReachBelow = 0x80;  // further along with the entry below
constexpr std::uint32_t kTailMask = 0xFFFFFF00;

// The three bytes after a key, from the chunk that starts with them, placed
// as the tail's high bytes.
std::uint32_t TailOf(std::uint64_t chunk) { return static_cast<std::uint32_t>(chunk >> 32) & kTailMask; }

// Works out where every probe in [lo, hi) compares and its reach, children
// before their parent, and leaves them in its key as far << 8 | reach. Until
// then, an entry's key holds what its text shares with the text before it,
// which only the probe itself and probes done before it need. Returns the
// fewest bytes that neighbouring texts share at the positions lo to hi - 1
// (kEmpty for an empty range).
std::uint64_t PlaceProbes(TranslationEntry *e, std::size_t lo, std::size_t hi, std::size_t count) {
  if (lo >= hi) return kEmpty;
  std::size_t mid = lo + (hi - lo) / 2;
  std::uint64_t below = std::min(PlaceProbes(e, lo, mid, count), e[mid].key);
  std::uint64_t above = PlaceProbes(e, mid + 1, hi, count);
  // What the probe's text shares with the entries just outside its range.
  std::uint64_t left = lo == 0 ? 0 : below;
  std::uint64_t right = hi == count ? 0 : std::min(above, e[hi].key);
  std::uint64_t near = std::min(left, right), far = std::max(left, right);
  std::uint64_t reach = std::min<std::uint64_t>(far - near, kFarReach);
  if (left > right) reach |= kReachBelow;
  e[mid].key = far << 8 | reach;
  return std::min(below, above);
}

// Reads each probe's key and tail from its text, where PlaceProbes put it.
void ReadKeys(TranslationEntry *e, std::size_t count, const char *texts) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kReadAhead < count) __builtin_prefetch(texts + e[i + kReadAhead].english + (e[i + kReadAhead].key >> 8));
    const std::uint64_t far = e[i].key >> 8;
    const std::uint32_t reach = static_cast<std::uint32_t>(e[i].key & 0xFF);
    const char *text = texts + e[i].english;
    const std::uint64_t key = PaddedChunkAt(text + far);
    const std::uint64_t next = ChunkIsLast(key) ? 0 : PaddedChunkAt(text + far + kChunkBytes);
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

// The same from the byte where the probe's key starts: its key and tail
// first, then, when they are equal, the text.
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
    const std::size_t near = std::min(l, h);
    const std::uint32_t reach = probe.tail & kReach;
    std::size_t from = near;
    if (reach != kFarReach) [[likely]] {
      const std::size_t far = near + reach;
      const std::size_t left = probe.tail & kReachBelow ? far : near;
      const std::size_t right = probe.tail & kReachBelow ? near : far;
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
      from = std::max(l, h);  // == far: where the probe's key starts
    }
    std::size_t shared;
    int c = from == near && reach == kFarReach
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
