// The file reads of the shipped library and the tool: the C library's.
#include "table/read/file_read.h"

namespace quorvin {

std::size_t ReadFileBytes(std::FILE *file, void *into, std::size_t size) {
  return std::fread(into, 1, size, file);
}

}  // namespace quorvin
