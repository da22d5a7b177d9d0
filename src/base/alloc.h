// The library's one allocation seam. Every byte the library holds comes from
// these three functions, so a test build can swap in an allocator that counts
// allocations and fails the k-th one (tests/support/fault_alloc.cpp). The
// shipped library links alloc.cpp, a thin layer over malloc that asks the
// kernel to back large blocks with huge pages where it can.
#pragma once

#include <cstddef>

namespace quorvin {

// malloc-like: null on failure. Allocate(0) may return null or a pointer.
void *Allocate(std::size_t size);
// realloc-like: null on failure, and then `block` is still valid and owned.
void *Reallocate(void *block, std::size_t size);
// free-like: null does nothing.
void Release(void *block);

// Deleter for std::unique_ptr over seam memory.
struct Releaser {
  void operator()(void *block) const { Release(block); }
};

// Allocates an array of `count` objects of trivial type T; null when the
// byte size would overflow or memory runs short.
template <class T> T *AllocateArray(std::size_t count) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
  return static_cast<T *>(Allocate(count * sizeof(T)));
}

// Resizes such an array; null (with `block` untouched) on overflow or failure.
template <class T> T *ReallocateArray(T *block, std::size_t count) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
  return static_cast<T *>(Reallocate(block, count * sizeof(T)));
}

}  // namespace quorvin
