#include "table/sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/alloc.h"
#include "table/chunk.h"

namespace quorvin {
namespace {

// A bucket's counts and offsets: the sort takes at most INT32_MAX entries
// (SortEntries), so 32 bits hold them, and the arrays of 256 of them that
// each level of the sort keeps on the stack take half the room of size_t ones.
using Offset = std::uint32_t;

// Buckets at most this large are finished by insertion.
constexpr std::size_t kSmallBucket = 32;
// A shared length that marks equal texts while sorting.
constexpr std::uint32_t kSame = UINT32_MAX;

struct Sorter {
  const char *texts;
  TranslationEntry *base;     // the whole array: shared lengths are kept by position
  TranslationEntry *scratch;  // room for the whole array
  std::uint32_t *shared;      // shared[i]: bytes that the texts at i - 1 and i share
};

const unsigned char *TextAt(const char *texts, const TranslationEntry &e, std::size_t from) {
  return reinterpret_cast<const unsigned char *>(texts + e.english + from);
}

// Loads each entry's key with its text's chunk at byte `depth`.
void ReloadKeys(const char *texts, TranslationEntry *a, std::size_t n, std::uint32_t depth) {
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kReadAhead < n) __builtin_prefetch(texts + a[i + kReadAhead].english + depth);
    a[i].key = PaddedChunkAt(texts + a[i].english + depth);
  }
}

// Sorts a[0, n) by key, stably, by insertion.
void InsertionSortByKey(TranslationEntry *a, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    TranslationEntry x = a[i];
    std::size_t j = i;
    for (; j > 0 && x.key < a[j - 1].key; --j) a[j] = a[j - 1];
    a[j] = x;
  }
}

// Sorts a small bucket whose texts share their first `depth` bytes and whose
// keys hold their chunks at `depth`: by insertion on the keys, and then each
// run of equal keys again on the texts' next chunks. Sets the shared lengths
// of every position in the bucket but its first. A run that is the whole
// bucket is done by the loop, so the recursion is shallower than the bucket
// is large.
void SortSmall(Sorter &s, TranslationEntry *a, std::size_t n, std::uint32_t depth) {
  if (n < 2) return;
  std::uint32_t *shared = s.shared + (a - s.base);
  for (;;) {
    InsertionSortByKey(a, n);
    std::size_t run = 0;  // start of the current run of equal keys
    for (std::size_t i = 1; i <= n; ++i) {
      if (i < n && a[i].key == a[run].key) {
        shared[i] = ChunkIsLast(a[i].key) ? kSame : depth + kChunkBytes;  // the run refines the latter
        continue;
      }
      if (i < n) shared[i] = depth + SharedChunkBytes(a[i - 1].key, a[i].key);
      if (i - run > 1 && !ChunkIsLast(a[run].key) && i - run < n) {
        ReloadKeys(s.texts, a + run, i - run, depth + kChunkBytes);
        SortSmall(s, a + run, i - run, depth + kChunkBytes);
      }
      if (i - run == n && !ChunkIsLast(a[0].key)) break;  // one run: the loop goes on with it
      if (i == n) return;
      run = i;
    }
    depth += kChunkBytes;
    ReloadKeys(s.texts, a, n, depth);
  }
}

// The bucket in hand: entries whose texts share their first depth + byte
// bytes, and whose keys hold their chunks at `depth`. Distributing moves the
// entries from one array to the other (the entries and the scratch array),
// so that no pass copies them back, until a bucket is done; a bucket ends up
// sorted at its home, its place in the entries.
struct Bucket {
  TranslationEntry *at;     // its entries, in the entries or in the scratch array
  TranslationEntry *other;  // the same place in the other array
  bool in_scratch;          // whether `at` is in the scratch array
  std::size_t n;            // how many entries it has
  std::uint32_t depth;      // where the keys start in the texts
  unsigned byte;            // the key byte that sorts it next
};

// The bucket's place in the entries.
TranslationEntry *Home(const Bucket &b) { return b.in_scratch ? b.other : b.at; }

// The shared lengths of the bucket's positions: [i] for its i-th.
std::uint32_t *SharedOf(Sorter &s, const Bucket &b) { return s.shared + (Home(b) - s.base); }

// Puts the bucket's entries at its home in the order they are in.
void MoveHome(const Bucket &b) {
  if (b.in_scratch) std::memcpy(b.other, b.at, b.n * sizeof *b.at);
}

// Finishes a bucket whose texts are all equal: in file order, each the same
// as the one before it. (Inline: it runs for every bucket of one entry.)
inline void FinishEqual(Sorter &s, const Bucket &b) {
  MoveHome(b);
  std::uint32_t *shared = SharedOf(s, b);
  for (std::size_t i = 1; i < b.n; ++i) shared[i] = kSame;
}

// What one pass over a bucket learns of its entries' key bytes `byte`.
struct Tally {
  Offset count[256];     // entries by their byte
  unsigned low, high;    // the smallest and largest byte met: later loops go over those only
  std::uint64_t differ;  // the bits in which some key differs from the first
};

// Counts the bucket's entries by their key byte. (The running figures are
// locals: as fields they could alias the counts, and would live in memory.)
void CountBytes(const Bucket &b, Tally &t) {
  std::fill(t.count, t.count + 256, Offset{0});
  unsigned low = 255, high = 0;
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < b.n; ++i) {
    unsigned v = ChunkByte(b.at[i].key, b.byte);
    ++t.count[v];
    low = v < low ? v : low;
    high = v > high ? v : high;
    differ |= b.at[i].key ^ b.at[0].key;
  }
  t.low = low;
  t.high = high;
  t.differ = differ;
}

// Moves the bucket's entries to the other array, each byte's in a run of its
// own in byte order, file order kept within a run; start[v] is where the run
// of byte v begins. Returns the byte of the largest run.
unsigned Scatter(Bucket &b, const Tally &t, Offset start[256]) {
  Offset fill[256];
  Offset sum = 0;
  unsigned largest = t.low;
  for (unsigned v = t.low; v <= t.high; ++v) {
    start[v] = fill[v] = sum;
    sum += t.count[v];
    if (t.count[v] > t.count[largest]) largest = v;
  }
  for (std::size_t i = 0; i < b.n; ++i) b.other[fill[ChunkByte(b.at[i].key, b.byte)]++] = b.at[i];
  std::swap(b.at, b.other);
  b.in_scratch = !b.in_scratch;
  return largest;
}

// Records, at the first position of each run but the bucket's first, that
// its text shares the bytes before the sorting byte with the one before it.
void RecordSplits(Sorter &s, const Bucket &b, const Tally &t, const Offset start[256]) {
  std::uint32_t *shared = SharedOf(s, b);
  const std::uint32_t split = b.depth + b.byte;
  for (unsigned v = t.low; v <= t.high; ++v) {
    if (t.count[v] != 0 && start[v] > 0) shared[start[v]] = split;
  }
}

// The run of byte v, after Scatter, as a bucket sorted by the next byte.
Bucket RunOf(const Bucket &b, const Tally &t, const Offset start[256], unsigned v) {
  return {b.at + start[v], b.other + start[v], b.in_scratch, t.count[v], b.depth, b.byte + 1};
}

// Sorts a bucket into its home and sets the shared lengths of every position
// in it but its first. Its runs smaller than half of it are sorted by
// recursion and the largest by the loop, so that the recursion stays
// shallower than log2 of the count.
void SortBucket(Sorter &s, Bucket b) {
  for (;;) {
    if (b.n <= kSmallBucket) {
      MoveHome(b);
      SortSmall(s, Home(b), b.n, b.depth);
      return;
    }
    if (b.byte == kChunkBytes) {  // the keys are used up: the texts' next chunks
      b.depth += kChunkBytes;
      b.byte = 0;
      ReloadKeys(s.texts, b.at, b.n, b.depth);
    }
    Tally t;
    CountBytes(b, t);
    if (t.low == t.high) {                              // one byte: nothing to distribute
      if (t.differ == 0 && ChunkIsLast(b.at[0].key)) {  // every text ended: all are equal
        FinishEqual(s, b);
        return;
      }
      // Go straight to the first byte in which the keys differ, or to the
      // next chunk when they are all alike.
      b.byte = t.differ == 0 ? static_cast<unsigned>(kChunkBytes) : SharedChunkBytes(t.differ, 0);
      continue;
    }
    Offset start[256];
    const unsigned largest = Scatter(b, t, start);
    RecordSplits(s, b, t, start);
    for (unsigned v = t.low; v <= t.high; ++v) {
      if (t.count[v] == 0 || (v == largest && v != 0)) continue;
      if (v == 0 || t.count[v] == 1) {  // texts that ended here are equal to each other
        FinishEqual(s, RunOf(b, t, start, v));
      } else {
        SortBucket(s, RunOf(b, t, start, v));
      }
    }
    if (largest == 0) return;
    b = RunOf(b, t, start, largest);
  }
}

// The order of English texts, for the fallback: unsigned bytes, a prefix
// before its extensions. Returns -1, 0 or 1.
int CompareEntries(const char *a, const char *b) {
  int c = std::strcmp(a, b);  // strcmp compares bytes as unsigned char
  return (c > 0) - (c < 0);
}

// The fallback: a comparison sort in place, file order breaking ties, then
// the keys' shared-length phase (table.h) from the texts.
void SortByComparison(TranslationEntry *entries, std::size_t count, const char *texts) {
  std::sort(entries, entries + count, [texts](const TranslationEntry &a, const TranslationEntry &b) {
    int c = CompareEntries(texts + a.english, texts + b.english);
    return c != 0 ? c < 0 : a.english < b.english;
  });
  entries[0].key = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const unsigned char *p = TextAt(texts, entries[i - 1], 0);
    const unsigned char *q = TextAt(texts, entries[i], 0);
    std::size_t k = 0;
    while (p[k] && p[k] == q[k]) ++k;
    entries[i].key = p[k] == q[k] ? kSameAsPrevious : k;
  }
}

}  // namespace

void SortEntries(TranslationEntry *entries, std::size_t count, const char *texts) {
  if (count == 0) return;
  // One block for the scratch entries and the shared lengths.
  const std::size_t bytes_per_entry = sizeof(TranslationEntry) + sizeof(std::uint32_t);
  const bool fits = count <= INT32_MAX && count <= static_cast<std::size_t>(-1) / bytes_per_entry;
  void *work = fits ? Allocate(count * bytes_per_entry) : nullptr;
  if (!work) {
    SortByComparison(entries, count, texts);
    return;
  }
  Sorter s{texts, entries, static_cast<TranslationEntry *>(work),
           reinterpret_cast<std::uint32_t *>(static_cast<TranslationEntry *>(work) + count)};
  s.shared[0] = 0;
  SortBucket(s, {entries, s.scratch, false, count, 0, 0});  // reads the keys' first-chunk phase
  // The keys' shared-length phase (table.h).
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].key = s.shared[i] == kSame ? kSameAsPrevious : s.shared[i];
  }
  Release(work);
}

}  // namespace quorvin
