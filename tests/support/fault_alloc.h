// The allocation seam of the test builds: counts every allocation and can
// fail the k-th one, as the sweeps over allocation failures need.
//
//   FailAllocation(3);   // allocations 0, 1, 2 succeed, the 3rd fails, then all succeed
//   ... run the operation ...
//   EXPECT_EQ(LiveBlocks(), 0u);
#pragma once

#include <cstddef>

namespace quorvin::testing {

// Makes allocation number `k` (counted from 0 after this call) fail; -1 fails none.
void FailAllocation(long k);
// Allocations (Allocate and Reallocate calls) since the last FailAllocation.
std::size_t AllocationsMade();
// True when the armed failure has happened.
bool FailureHappened();

std::size_t LiveBlocks();
std::size_t LiveBytes();
std::size_t PeakBytes();
void ResetPeak();

// Runs op for k = 0, 1, 2, ... with allocation k failing, until a run makes
// fewer than k + 1 allocations; check(k) follows every run. Returns the
// number of runs.
template <class Op, class Check> std::size_t SweepAllocationFailures(Op op, Check check) {
  for (long k = 0;; ++k) {
    FailAllocation(k);
    op();
    bool failed = FailureHappened();
    FailAllocation(-1);
    check(k);
    if (!failed) return static_cast<std::size_t>(k) + 1;
  }
}

}  // namespace quorvin::testing
