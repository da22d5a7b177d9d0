// How long an injected fault lasts, for the seams of the test builds that
// fail on request (fault_alloc.h, fault_read.h): the k-th call alone, after
// which calls succeed again, or every call from the k-th on, as when memory
// or the disk is gone for good. Sweeps run in both modes:
//
//   INSTANTIATE_TEST_SUITE_P(Modes, SomeSweep, ::testing::ValuesIn(kFaultModes), FaultModeName());
#pragma once

#include <cstddef>
#include <string>

namespace quorvin::testing {

enum class FaultMode {
  kOnce,        // the k-th call fails, later ones succeed
  kFromThenOn,  // the k-th call and every later one fail
};

inline constexpr FaultMode kFaultModes[] = {FaultMode::kOnce, FaultMode::kFromThenOn};

inline const char *FaultModeText(FaultMode mode) { return mode == FaultMode::kOnce ? "Once" : "FromThenOn"; }

// Names a test parameter (a ::testing::TestParamInfo<FaultMode>) "Once" or
// "FromThenOn".
struct FaultModeName {
  template <class ParamInfo> std::string operator()(const ParamInfo &info) const {
    return FaultModeText(info.param);
  }
};

// Whether call number `n` (from 0) fails when call `k` was armed; k < 0
// fails none.
inline bool FaultStrikes(long n, long k, FaultMode mode) {
  if (k < 0) return false;
  return mode == FaultMode::kOnce ? n == k : n >= k;
}

// Runs op for k = 0, 1, 2, ... with call k of a seam failing in `mode`
// (arm(k, mode) arms it, arm(-1, mode) disarms it), until a run in which
// the armed failure did not happen (`happened()`): the operation made fewer
// than k + 1 calls. check(k) follows every run. Returns the number of runs.
template <class Arm, class Happened, class Op, class Check>
std::size_t SweepFaults(FaultMode mode, Arm arm, Happened happened, Op op, Check check) {
  for (long k = 0;; ++k) {
    arm(k, mode);
    op();
    const bool failed = happened();
    arm(-1, mode);
    check(k);
    if (!failed) return static_cast<std::size_t>(k) + 1;
  }
}

}  // namespace quorvin::testing
