// An array that lives on the stack while it holds at most N items and moves
// to seam memory beyond that, so that formatting an ordinary message
// allocates nothing. Items are plain records (trivially copyable).
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/alloc.h"
#include "base/growth.h"

namespace quorvin {

template <class T, std::size_t N> class SmallArray {
  static_assert(std::is_trivially_copyable_v<T> && N > 0);

 public:
  SmallArray() = default;
  SmallArray(const SmallArray &) = delete;
  SmallArray &operator=(const SmallArray &) = delete;
  ~SmallArray() {
    if (data_ != local_) Release(data_);
  }

  T *data() { return data_; }
  const T *data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T &operator[](std::size_t i) { return data_[i]; }
  const T &operator[](std::size_t i) const { return data_[i]; }
  T *begin() { return data_; }
  T *end() { return data_ + size_; }
  const T *begin() const { return data_; }
  const T *end() const { return data_ + size_; }

  // False when memory runs short; the array is then unchanged.
  bool Push(const T &item) {
    if (size_ == capacity_ && !Reserve(size_ + 1)) return false;
    data_[size_++] = item;
    return true;
  }

  // Adds one item, left unset, to be written in place; null when memory
  // runs short.
  T *Extend() {
    if (size_ == capacity_ && !Reserve(size_ + 1)) return nullptr;
    return &data_[size_++];
  }

  bool Append(const T *items, std::size_t count) {
    if (count > static_cast<std::size_t>(-1) - size_ || !Reserve(size_ + count)) return false;
    if (count) std::memcpy(data_ + size_, items, count * sizeof(T));
    size_ += count;
    return true;
  }

  // Makes the size `count`; new items are left unset.
  bool Resize(std::size_t count) {
    if (!Reserve(count)) return false;
    size_ = count;
    return true;
  }

  void Truncate(std::size_t count) { size_ = count; }

  // Room for `count` items in all, growing by doubling (growth.h).
  bool Reserve(std::size_t count) {
    if (count <= capacity_) return true;
    const std::size_t capacity = GrownCapacity(capacity_, count, N);
    T *grown;
    if (data_ == local_) {
      grown = AllocateArray<T>(capacity);
      if (grown) std::memcpy(grown, local_, size_ * sizeof(T));
    } else {
      grown = ReallocateArray(data_, capacity);
    }
    if (!grown) return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
  }

 private:
  T local_[N];
  T *data_ = local_;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
};

}  // namespace quorvin
