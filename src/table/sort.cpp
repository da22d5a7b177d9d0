#include "table/sort.h"

#include <algorithm>
#include <cstring>

#include "module/alloc.h"
#include "table/chunk.h"

namespace quorvin {
namespace {

// Buckets at most this large are finished by insertion.
constexpr std::size_t kSmallBucket = 24;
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

// Compares two texts that share their first `depth` bytes and whose keys hold
// their chunks at `depth`. Sets *shared to the bytes they share, or to kSame
// when they are equal.
int CompareFrom(const char *texts, const TranslationEntry &a, const TranslationEntry &b, std::uint32_t depth,
                std::uint32_t *shared) {
  if (a.key != b.key) {
    *shared = depth + SharedChunkBytes(a.key, b.key);
    return a.key < b.key ? -1 : 1;
  }
  if (ChunkIsLast(a.key)) {
    *shared = kSame;
    return 0;
  }
  const unsigned char *p = TextAt(texts, a, depth + kChunkBytes);
  const unsigned char *q = TextAt(texts, b, depth + kChunkBytes);
  std::size_t i = 0;
  while (p[i] && p[i] == q[i]) ++i;
  if (p[i] == q[i]) {
    *shared = kSame;
    return 0;
  }
  *shared = static_cast<std::uint32_t>(depth + kChunkBytes + i);
  return p[i] < q[i] ? -1 : 1;
}

// Insertion sort, stable, of a bucket whose texts share `depth` bytes.
void SortSmall(Sorter &s, TranslationEntry *a, std::size_t n, std::uint32_t depth) {
  std::uint32_t ignored;
  for (std::size_t i = 1; i < n; ++i) {
    TranslationEntry x = a[i];
    std::size_t j = i;
    for (; j > 0 && CompareFrom(s.texts, x, a[j - 1], depth, &ignored) < 0; --j) a[j] = a[j - 1];
    a[j] = x;
  }
  std::uint32_t *shared = s.shared + (a - s.base);
  for (std::size_t i = 1; i < n; ++i) CompareFrom(s.texts, a[i - 1], a[i], depth, &shared[i]);
}

void ReloadKeys(const char *texts, TranslationEntry *a, std::size_t n, std::uint32_t depth) {
  for (std::size_t i = 0; i < n; ++i) a[i].key = PaddedChunkAt(texts + a[i].english + depth);
}

// Sorts a bucket whose texts share their first depth + byte bytes and whose
// keys hold their chunks at `depth`; sets the shared lengths of every
// position in the bucket but its first. Buckets smaller than half the range
// are sorted by recursion and the largest by the loop, so that the recursion
// stays shallower than log2 of the count.
void SortBucket(Sorter &s, TranslationEntry *a, std::size_t n, std::uint32_t depth, unsigned byte) {
  for (;;) {
    if (n <= kSmallBucket) {
      SortSmall(s, a, n, depth);
      return;
    }
    if (byte == kChunkBytes) {
      depth += kChunkBytes;
      byte = 0;
      ReloadKeys(s.texts, a, n, depth);
    }
    std::size_t count[256] = {};
    for (std::size_t i = 0; i < n; ++i) ++count[ChunkByte(a[i].key, byte)];
    std::uint32_t *shared = s.shared + (a - s.base);
    unsigned first = ChunkByte(a[0].key, byte);
    if (count[first] == n) {  // one bucket: nothing to distribute
      if (first == 0) {       // every text ended: all are equal
        for (std::size_t i = 1; i < n; ++i) shared[i] = kSame;
        return;
      }
      ++byte;
      continue;
    }

    std::size_t start[256];
    std::size_t sum = 0, largest = 0;
    for (unsigned b = 0; b < 256; ++b) {
      start[b] = sum;
      sum += count[b];
      if (count[b] > count[largest]) largest = b;
    }
    std::size_t fill[256];
    std::memcpy(fill, start, sizeof fill);
    for (std::size_t i = 0; i < n; ++i) s.scratch[fill[ChunkByte(a[i].key, byte)]++] = a[i];
    std::memcpy(a, s.scratch, n * sizeof *a);

    const std::uint32_t split = depth + byte;  // the bytes shared across buckets
    for (unsigned b = 0; b < 256; ++b) {
      if (count[b] == 0) continue;
      if (start[b] > 0) shared[start[b]] = split;
      if (b == 0) {  // texts that ended here: equal to each other
        for (std::size_t i = 1; i < count[b]; ++i) shared[start[b] + i] = kSame;
      } else if (b != largest && count[b] > 1) {
        SortBucket(s, a + start[b], count[b], depth, byte + 1);
      }
    }
    if (largest == 0) return;
    a += start[largest];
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
  SortBucket(s, entries, count, 0, 0);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].key = s.shared[i] == kSame ? kSameAsPrevious : s.shared[i];
  }
  Release(work);
}

}  // namespace quorvin
