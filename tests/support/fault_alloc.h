// The allocation seam of the test builds: counts every allocation and can
// fail the k-th one, or every one from the k-th on, as the sweeps over
// allocation failures need.
//
//   FailAllocation(3);   // allocations 0, 1, 2 succeed, the 3rd fails, then all succeed
//   FailAllocation(3, FaultMode::kFromThenOn);   // 0, 1, 2 succeed, every later one fails
//   ... run the operation ...
//   EXPECT_EQ(LiveBlocks(), 0u);
#pragma once

#include <cstddef>

#include "support/fault_mode.h"

namespace quorvin::testing {

// Makes allocation number `k` (counted from 0 after this call) fail, and
// with kFromThenOn every later one too; -1 fails none.
void FailAllocation(long k, FaultMode mode = FaultMode::kOnce);
// Allocations (Allocate and Reallocate calls) since the last FailAllocation.
std::size_t AllocationsMade();
// True when the armed failure has happened.
bool FailureHappened();

std::size_t LiveBlocks();
std::size_t LiveBytes();
std::size_t PeakBytes();
void ResetPeak();

// Runs op for k = 0, 1, 2, ... with allocation k failing (in `mode`), until
// a run makes fewer than k + 1 allocations; check(k) follows every run.
// Returns the number of runs.
template <class Op, class Check> std::size_t SweepAllocationFailures(FaultMode mode, Op op, Check check) {
  return SweepFaults(mode, FailAllocation, FailureHappened, op, check);
}

}  // namespace quorvin::testing
