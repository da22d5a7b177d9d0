#include "support/fault_read.h"

#include <atomic>
#include <cstdio>

#include "table/read/file_read.h"

namespace quorvin {
namespace {

std::atomic<long> fail_at{-1};
std::atomic<testing::FaultMode> fail_mode{testing::FaultMode::kOnce};
std::atomic<long> made{0};
std::atomic<bool> failed{false};

}  // namespace

std::size_t ReadFileBytes(std::FILE *file, void *into, std::size_t size) {
  if (testing::FaultStrikes(made.fetch_add(1), fail_at.load(), fail_mode.load())) {
    failed = true;
    return 0;
  }
  return std::fread(into, 1, size, file);
}

namespace testing {

void FailRead(long k, FaultMode mode) {
  made = 0;
  failed = false;
  fail_mode = mode;
  fail_at = k;
}
std::size_t ReadsMade() { return static_cast<std::size_t>(made.load()); }
bool ReadFailureHappened() { return failed.load(); }

}  // namespace testing
}  // namespace quorvin
