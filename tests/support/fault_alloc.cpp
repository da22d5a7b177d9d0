/*
 * Serves allocations from malloc with a size header before each block, while tests arm one failure
 * by call number and read live and peak figures. Allocate and Reallocate number their call in
 * ShouldFail, then report sizes to Count; Release takes them off again. The counters are
 * process-wide atomics, and FailAllocation leaves the live and peak figures as they are.
 */
#include "support/fault_alloc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/alloc.h"

namespace quorvin {
namespace {

// Each block carries its size in a header, so that the live byte count is
// exact. 16 bytes keep the user's part aligned as malloc's would be.
constexpr std::size_t kHeader = 16;

std::atomic<long> fail_at{-1};
std::atomic<long> made{0};
std::atomic<bool> failed{false};
std::atomic<std::size_t> live_blocks{0};
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

bool ShouldFail() {
  long n = made.fetch_add(1);
  if (n == fail_at.load()) {
    failed = true;
    return true;
  }
  return false;
}

// Adds before it subtracts, yet compares the peak with the net total: growing a lone block from
// 100 to 150 bytes records 150, not 250.
void Count(std::size_t added, std::size_t removed) {
  std::size_t now = live_bytes.fetch_add(added) + added;
  live_bytes.fetch_sub(removed);
  now -= removed;
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {}
}

std::size_t SizeOf(void *block) {
  std::size_t size;
  std::memcpy(&size, static_cast<char *>(block) - kHeader, sizeof size);
  return size;
}

}  // namespace

void *Allocate(std::size_t size) {
  // The size test keeps size + kHeader from wrapping round to a tiny request.
  if (ShouldFail() || size > static_cast<std::size_t>(-1) - kHeader) return nullptr;
  char *raw = static_cast<char *>(std::malloc(size + kHeader));
  if (!raw) return nullptr;
  std::memcpy(raw, &size, sizeof size);
  ++live_blocks;
  Count(size, 0);
  return raw + kHeader;
}

void *Reallocate(void *block, std::size_t size) {
  if (!block) return Allocate(size);
  if (ShouldFail() || size > static_cast<std::size_t>(-1) - kHeader) return nullptr;
  // Read before realloc, which may free the old header. A failed realloc leaves block, header and
  // counters unchanged.
  std::size_t old = SizeOf(block);
  char *raw = static_cast<char *>(std::realloc(static_cast<char *>(block) - kHeader, size + kHeader));
  if (!raw) return nullptr;
  std::memcpy(raw, &size, sizeof size);
  Count(size, old);
  return raw + kHeader;
}

void Release(void *block) {
  if (!block) return;
  --live_blocks;
  Count(0, SizeOf(block));
  std::free(static_cast<char *>(block) - kHeader);
}

namespace testing {

void FailAllocation(long k) {
  made = 0;
  failed = false;
  fail_at = k;
}
std::size_t AllocationsMade() { return static_cast<std::size_t>(made.load()); }
bool FailureHappened() { return failed.load(); }
std::size_t LiveBlocks() { return live_blocks.load(); }
std::size_t LiveBytes() { return live_bytes.load(); }
std::size_t PeakBytes() { return peak_bytes.load(); }
void ResetPeak() { peak_bytes = live_bytes.load(); }

}  // namespace testing
}  // namespace quorvin
