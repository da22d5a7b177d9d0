// The file reads of the shipped library and the tool: the C library's.
#include "table/read/file_read.h"

namespace quorvin {

std::size_t ReadFileBytes(std::FILE *file, void *into, std::size_t size) {
  return std::fread(into, 1, size, file);
}

bool SeekFileBytes(std::FILE *file, std::uint64_t offset) {
#if defined(_WIN32)
  return offset <= INT64_MAX && _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
  return offset <= INT64_MAX && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace quorvin
