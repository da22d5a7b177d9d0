// The allocation seam of the shipped library: the C heap, nothing more.
#include "module/alloc.h"

#include <cstdlib>

namespace quorvin {

void *Allocate(std::size_t size) { return std::malloc(size); }

void *Reallocate(void *block, std::size_t size) {
  // realloc(p, 0) may free p and return null, which callers would take for a
  // failure with p still owned; keep at least one byte instead.
  return std::realloc(block, size ? size : 1);
}

void Release(void *block) { std::free(block); }

}  // namespace quorvin
