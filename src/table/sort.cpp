#include "table/sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/alloc.h"
#include "table/chunk.h"

namespace quorvin {
namespace {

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

void ReloadKeys(const char *texts, TranslationEntry *a, std::size_t n, std::uint32_t depth) {
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kReadAhead < n) __builtin_prefetch(texts + a[i + kReadAhead].english + depth);
    a[i].key = PaddedChunkAt(texts + a[i].english + depth);
  }
}

// Sorts a small bucket whose texts share their first `depth` bytes and whose
// keys hold their chunks at `depth`: by insertion on the keys, stable, and
// then each run of equal keys again on the texts' next chunks. Sets the
// shared lengths of every position in the bucket but its first. A run that
// is the whole bucket is done by the loop, so the recursion is shallower
// than the bucket is large.
void SortSmall(Sorter &s, TranslationEntry *a, std::size_t n, std::uint32_t depth) {
  if (n < 2) return;
  std::uint32_t *shared = s.shared + (a - s.base);
  for (;;) {
    for (std::size_t i = 1; i < n; ++i) {
      TranslationEntry x = a[i];
      std::size_t j = i;
      for (; j > 0 && x.key < a[j - 1].key; --j) a[j] = a[j - 1];
      a[j] = x;
    }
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

// Sorts a bucket whose texts share their first depth + byte bytes and whose
// keys hold their chunks at `depth`; sets the shared lengths of every
// position in the bucket but its first, and leaves it sorted in its place in
// the entries. Its entries are at `a`, which is that place either in the
// entries or in the scratch array (`in_scratch`); `other` is the same place
// in the other array. Distributing moves them from one array to the other,
// so that no pass copies them back, until a bucket is done.
//
// Buckets smaller than half the range are sorted by recursion and the
// largest by the loop, so that the recursion stays shallower than log2 of
// the count.
void SortBucket(Sorter &s, TranslationEntry *a, TranslationEntry *other, bool in_scratch, std::size_t n,
                std::uint32_t depth, unsigned byte) {
  for (;;) {
    TranslationEntry *home = in_scratch ? other : a;
    if (n <= kSmallBucket) {
      if (in_scratch) std::memcpy(home, a, n * sizeof *a);
      SortSmall(s, home, n, depth);
      return;
    }
    if (byte == kChunkBytes) {
      depth += kChunkBytes;
      byte = 0;
      ReloadKeys(s.texts, a, n, depth);
    }
    std::size_t count[256] = {};
    std::uint64_t differ = 0;  // the bits in which some key differs from the first
    unsigned low = 255, high = 0;  // the bytes met: the loops below go over those only
    for (std::size_t i = 0; i < n; ++i) {
      unsigned b = ChunkByte(a[i].key, byte);
      ++count[b];
      low = b < low ? b : low;
      high = b > high ? b : high;
      differ |= a[i].key ^ a[0].key;
    }
    std::uint32_t *shared = s.shared + (home - s.base);
    if (low == high) {  // one bucket: nothing to distribute
      if (differ == 0 && ChunkIsLast(a[0].key)) {  // every text ended: all are equal
        if (in_scratch) std::memcpy(home, a, n * sizeof *a);
        for (std::size_t i = 1; i < n; ++i) shared[i] = kSame;
        return;
      }
      // Go straight to the first byte in which the keys differ, or to the
      // next chunk when they are all alike.
      byte = differ == 0 ? static_cast<unsigned>(kChunkBytes) : SharedChunkBytes(differ, 0);
      continue;
    }

    std::size_t start[256], fill[256];
    std::size_t sum = 0;
    unsigned largest = low;
    for (unsigned b = low; b <= high; ++b) {
      start[b] = fill[b] = sum;
      sum += count[b];
      if (count[b] > count[largest]) largest = b;
    }
    for (std::size_t i = 0; i < n; ++i) other[fill[ChunkByte(a[i].key, byte)]++] = a[i];
    std::swap(a, other);
    in_scratch = !in_scratch;
    home = in_scratch ? other : a;

    const std::uint32_t split = depth + byte;  // the bytes shared across buckets
    for (unsigned b = low; b <= high; ++b) {
      if (count[b] == 0) continue;
      if (start[b] > 0) shared[start[b]] = split;
      if (b == largest && b != 0) continue;
      if (b == 0 || count[b] == 1) {  // texts that ended here are equal to each other
        if (in_scratch) std::memcpy(home + start[b], a + start[b], count[b] * sizeof *a);
        for (std::size_t i = 1; i < count[b]; ++i) shared[start[b] + i] = kSame;
      } else {
        SortBucket(s, a + start[b], other + start[b], in_scratch, count[b], depth, byte + 1);
      }
    }
    if (largest == 0) return;
    a += start[largest];
    other += start[largest];
    n = count[largest];
    ++byte;
  }
}

// The fallback: a comparison sort in place, file order breaking ties, then
// the shared lengths from the texts.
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
  void *work = count <= static_cast<std::size_t>(-1) / bytes_per_entry ? Allocate(count * bytes_per_entry) : nullptr;
  if (!work) {
    SortByComparison(entries, count, texts);
    return;
  }
  Sorter s{texts, entries, static_cast<TranslationEntry *>(work),
           reinterpret_cast<std::uint32_t *>(static_cast<TranslationEntry *>(work) + count)};
  s.shared[0] = 0;
  SortBucket(s, entries, s.scratch, false, count, 0, 0);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].key = s.shared[i] == kSame ? kSameAsPrevious : s.shared[i];
  }
  Release(work);
}

}  // namespace quorvin
