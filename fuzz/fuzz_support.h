// What the fuzz targets share: stopping on a broken invariant, and one file
// in memory that the library opens by name like any other.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvin::fuzzing {

inline void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Makes the in-memory file hold `size` bytes from `bytes`; returns its name.
inline const char *InMemoryFile(const void *bytes, std::size_t size) {
  static const int fd = memfd_create("lang.txt", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  Check(fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, bytes, size, 0) == static_cast<ssize_t>(size),
        "memfd");
  return path.c_str();
}

}  // namespace quorvin::fuzzing
