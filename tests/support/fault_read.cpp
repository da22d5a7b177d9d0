/*
 * Passes file reads to fread while one shared switch numbers them; a read that the switch strikes
 * returns 0 and leaves the file position alone. Seeks are neither counted nor failed.
 */
#include "support/fault_read.h"

#include <cstdio>

#include "table/read/file_read.h"

namespace quorvin {
namespace {

testing::FaultSwitch reads;

}  // namespace

std::size_t ReadFileBytes(std::FILE *file, void *into, std::size_t size) {
  if (reads.Strikes()) return 0;
  return std::fread(into, 1, size, file);
}

bool SeekFileBytes(std::FILE *file, std::uint64_t offset) {
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

namespace testing {

void FailRead(long k, FaultMode mode) { reads.Arm(k, mode); }
std::size_t ReadsMade() { return reads.Made(); }
bool ReadFailureHappened() { return reads.Struck(); }

}  // namespace testing
}  // namespace quorvin
