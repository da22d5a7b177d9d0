// The allocation seam of the shipped library: the C heap, and for large
// blocks a hint to the kernel.
#include "base/alloc.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
# include <sys/mman.h>
#endif

namespace quorvin {
namespace {

// A table's arena and arrays are filled right after they are allocated, and
// a block of megabytes costs a page fault per 4 KiB page: for a large table
// more time than reading its file. Where the kernel can back memory with
// 2 MiB pages, large blocks ask it to, so that filling them faults once per
// 2 MiB. It is a hint: when it cannot be followed, nothing changes.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::size_t kLargeBlock = 4 * kHugePage;

void AdviseHugePages(void *block, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (!block || size < kLargeBlock) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace

void *Allocate(std::size_t size) {
  void *block = std::malloc(size);
  AdviseHugePages(block, size);
  return block;
}

void *Reallocate(void *block, std::size_t size) {
  // realloc(p, 0) may free p and return null, which callers would take for a
  // failure with p still owned; keep at least one byte instead.
  void *grown = std::realloc(block, size ? size : 1);
  AdviseHugePages(grown, size);
  return grown;
}

void Release(void *block) { std::free(block); }

}  // namespace quorvin
