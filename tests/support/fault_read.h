// The file-read seam of the test builds (src/table/read/file_read.h): counts
// the reads of a load and can make the k-th one fail, or every one from the
// k-th on. A failing read gives no bytes, as a read error before any byte
// does.
//
//   FailRead(2);   // reads 0 and 1 give their bytes, read 2 gives none
//   ... load a file ...
#pragma once

#include <cstddef>

#include "support/fault_mode.h"

namespace quorvin::testing {

// Makes read number `k` (counted from 0 after this call) fail, and with
// kFromThenOn every later one too; -1 fails none.
void FailRead(long k, FaultMode mode = FaultMode::kOnce);
// Reads since the last FailRead.
std::size_t ReadsMade();
// True when the armed failure has happened.
bool ReadFailureHappened();

// Runs op for k = 0, 1, 2, ... with read k failing (in `mode`), until a run
// makes fewer than k + 1 reads; check(k) follows every run. Returns the
// number of runs.
template <class Op, class Check> std::size_t SweepReadFailures(FaultMode mode, Op op, Check check) {
  return SweepFaults(mode, FailRead, ReadFailureHappened, op, check);
}

}  // namespace quorvin::testing
