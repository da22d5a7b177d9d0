// A growable run of bytes in seam memory, for texts that are built a piece at
// a time. Appends cost amortised constant time per byte (the capacity
// doubles), so joining a block of many lines stays linear in its length.
#pragma once

#include <cstddef>
#include <cstring>

#include "base/alloc.h"
#include "base/growth.h"

namespace quorvin {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer &) = delete;
  ByteBuffer &operator=(const ByteBuffer &) = delete;
  ~ByteBuffer() { Release(data_); }

  char *data() { return data_; }
  const char *data() const { return data_; }
  std::size_t size() const { return size_; }

  // Makes room for `extra` more bytes; false when memory runs short or the
  // size would overflow, and then the buffer is unchanged.
  bool Reserve(std::size_t extra) {
    if (extra <= capacity_ - size_) return true;
    if (extra > static_cast<std::size_t>(-1) - size_) return false;
    // One large reservation is not rounded up (growth.h).
    const std::size_t capacity = GrownCapacity(capacity_, size_ + extra, kFirstCapacity);
    char *grown = static_cast<char *>(Reallocate(data_, capacity));
    if (!grown) return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
  }

  bool Append(const char *bytes, std::size_t count) {
    if (!Reserve(count)) return false;
    if (count) std::memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
  }

  bool Append(char byte) { return Append(&byte, 1); }

  // Appends the terminating NUL without counting it in size().
  bool Terminate() {
    if (!Reserve(1)) return false;
    data_[size_] = '\0';
    return true;
  }

  // Sets the size within the reserved capacity, after writing through data().
  void Resize(std::size_t size) { size_ = size; }
  void Clear() { size_ = 0; }

  // Gives the memory back, as after a failed allocation.
  void Free() {
    Release(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

  // Gives up the spare capacity; keeps it when the smaller block cannot be had.
  void ShrinkToFit() {
    if (!data_ || capacity_ == size_ + 1) return;
    if (char *smaller = static_cast<char *>(Reallocate(data_, size_ + 1))) {
      data_ = smaller;
      capacity_ = size_ + 1;
    }
  }

  // Hands the bytes to the caller, who releases them; the buffer is empty.
  char *Detach() {
    char *d = data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return d;
  }

  void Swap(ByteBuffer &other) {
    char *d = data_;
    std::size_t s = size_, c = capacity_;
    data_ = other.data_, size_ = other.size_, capacity_ = other.capacity_;
    other.data_ = d, other.size_ = s, other.capacity_ = c;
  }

 private:
  static constexpr std::size_t kFirstCapacity = 256;

  char *data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quorvin
