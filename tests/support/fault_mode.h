// How long an injected fault lasts, for the seams of the test builds that
// fail on request (fault_alloc.h, fault_read.h): the k-th call alone, after
// which calls succeed again, or every call from the k-th on, as when memory
// or the disk is gone for good; the switch that each seam arms; and the loop
// of a sweep over every call. Sweeps run in both modes:
//
//   INSTANTIATE_TEST_SUITE_P(Modes, SomeSweep, ::testing::ValuesIn(kFaultModes), FaultModeName());
#pragma once

#include <atomic>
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

// The armed fault of one seam: the call that fails, how long the failure
// lasts, and the calls made since it was armed.
class FaultSwitch {
 public:
  // Makes call `k` (counted from 0 from now on) fail in `mode`; -1 fails none.
  void Arm(long k, FaultMode mode) {
    made_ = 0;
    struck_ = false;
    mode_ = mode;
    fail_at_ = k;
  }
  // Counts a call; true when it is to fail.
  bool Strikes() {
    const long n = made_.fetch_add(1);
    const long k = fail_at_.load();
    const bool strikes = k >= 0 && (mode_.load() == FaultMode::kOnce ? n == k : n >= k);
    if (strikes) struck_ = true;
    return strikes;
  }
  std::size_t Made() const { return static_cast<std::size_t>(made_.load()); }
  bool Struck() const { return struck_.load(); }

 private:
  std::atomic<long> fail_at_{-1};
  std::atomic<FaultMode> mode_{FaultMode::kOnce};
  std::atomic<long> made_{0};
  std::atomic<bool> struck_{false};
};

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
