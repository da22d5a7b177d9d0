#include "check/rule_values.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quorvin::tool {
namespace {

constexpr std::uint64_t kMax = UINT64_MAX;
// Step 2 runs at least this many instructions (a few milliseconds), and for a
// longer rule this many times the load's.
constexpr std::uint64_t kLeastSteps = std::uint64_t{1} << 22;
constexpr std::uint64_t kLoadsOfSteps = 4;

// The values that one value of the code takes, for every n of the interval.
struct Range {
  std::uint64_t lo, hi;
  bool operator==(const Range &) const = default;
};

constexpr Range kAny{0, kMax};
constexpr Range kFalse{0, 0}, kTrue{1, 1}, kTruth{0, 1};

Range Either(const Range &a, const Range &b) { return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)}; }

Range Less(const Range &a, const Range &b) {
  if (a.hi < b.lo) return kTrue;
  return a.lo >= b.hi ? kFalse : kTruth;
}

Range LessEqual(const Range &a, const Range &b) {
  if (a.hi <= b.lo) return kTrue;
  return a.lo > b.hi ? kFalse : kTruth;
}

Range Equal(const Range &a, const Range &b) {
  if (a.lo == a.hi && b.lo == b.hi && a.lo == b.lo) return kTrue;
  return a.hi < b.lo || b.hi < a.lo ? kFalse : kTruth;
}

Range Not(const Range &a) {
  if (a == kFalse) return kTrue;
  return a.lo > 0 ? kFalse : kTruth;
}

Range Truth(const Range &a) { return Not(Not(a)); }

// A binary operator over ranges, as evaluate.cpp computes it over values:
// arithmetic modulo 2^64 (a range that may wrap becomes any value), and a
// division or remainder by 0 gives 0 and sets `by_zero`.
Range Apply(std::uint32_t op, const Range &a, const Range &b, bool &by_zero) {
  switch (op) {
    case kMul:
      if (a.hi != 0 && b.hi > kMax / a.hi) return kAny;
      return {a.lo * b.lo, a.hi * b.hi};
    case kDiv: {
      if (b.lo == 0) by_zero = true;
      if (b.hi == 0) return kFalse;
      const Range quotient{a.lo / b.hi, a.hi / std::max<std::uint64_t>(b.lo, 1)};
      return b.lo == 0 ? Range{0, quotient.hi} : quotient;
    }
    case kMod:
      if (b.lo == 0) by_zero = true;
      if (b.hi == 0) return kFalse;
      if (b.lo > 0 && a.hi < b.lo) return a;
      return {0, std::min(a.hi, b.hi - 1)};
    case kAdd:
      if (a.hi > kMax - b.hi) return kAny;
      return {a.lo + b.lo, a.hi + b.hi};
    case kSub:
      if (a.lo < b.hi) return kAny;
      return {a.lo - b.hi, a.hi - b.lo};
    case kLess: return Less(a, b);
    case kGreater: return Less(b, a);
    case kLessEqual: return LessEqual(a, b);
    case kGreaterEqual: return LessEqual(b, a);
    case kEqual: return Equal(a, b);
    case kNotEqual: return Not(Equal(a, b));
    default: return kAny;
  }
}

// Step 1: the code run once over ranges. Every jump goes forward, so a
// place's values are complete when the run reaches it: those that fall
// through to it and those that jumps bring there, joined.
class RangeRun {
 public:
  explicit RangeRun(const PluralRule &rule) : rule_(rule) {}

  // False when the code is not as the compiler writes it (then nothing is
  // settled).
  bool Run() {
    reachable_ = true;
    for (std::uint32_t pc = 0; pc < rule_.length; ++pc) {
      if (!Arrive(pc)) return false;
      if (!reachable_) continue;
      if (!Step(rule_.code[pc])) return false;
    }
    if (!Arrive(rule_.length) || !reachable_ || stack_.size() != 1) return false;
    result_ = stack_[0];
    return true;
  }

  bool may_divide_by_zero() const { return by_zero_; }
  Range result() const { return result_; }

 private:
  bool Arrive(std::uint32_t pc) {
    const auto joined = pending_.find(pc);
    if (joined == pending_.end()) return true;
    std::vector<Range> values = std::move(joined->second);
    pending_.erase(joined);
    if (!reachable_) {
      stack_ = std::move(values);
      reachable_ = true;
      return true;
    }
    if (values.size() != stack_.size()) return false;
    for (std::size_t i = 0; i < values.size(); ++i) stack_[i] = Either(stack_[i], values[i]);
    return true;
  }

  bool JumpWith(std::uint32_t target, const std::vector<Range> &values) {
    if (target > rule_.length) return false;
    auto [at, inserted] = pending_.try_emplace(target, values);
    if (inserted) return true;
    if (at->second.size() != values.size()) return false;
    for (std::size_t i = 0; i < values.size(); ++i) at->second[i] = Either(at->second[i], values[i]);
    return true;
  }

  bool Step(const PluralOp &op) {
    switch (op.code) {
      case kPushN: stack_.push_back({0, kRuleCheckedUpTo}); return true;
      case kPushConstant: stack_.push_back({op.value, op.value}); return true;
      default: break;
    }
    if (stack_.empty()) return false;
    Range &top = stack_.back();
    switch (op.code) {
      case kNot: top = Not(top); return true;
      case kBool: top = Truth(top); return true;
      case kAndJump: {  // 0: kept as the result, and a jump; else popped
        if (top.lo == 0) {
          std::vector<Range> jumping = stack_;
          jumping.back() = kFalse;
          if (!JumpWith(op.target, jumping)) return false;
        }
        reachable_ = top.hi > 0;
        stack_.pop_back();
        return true;
      }
      case kOrJump: {  // not 0: 1 is the result, and a jump; else popped
        if (top.hi > 0) {
          std::vector<Range> jumping = stack_;
          jumping.back() = kTrue;
          if (!JumpWith(op.target, jumping)) return false;
        }
        reachable_ = top.lo == 0;
        stack_.pop_back();
        return true;
      }
      case kJumpIfZero: {
        const Range condition = top;
        stack_.pop_back();
        if (condition.lo == 0 && !JumpWith(op.target, stack_)) return false;
        reachable_ = condition.hi > 0;
        return true;
      }
      case kJump:
        if (!JumpWith(op.target, stack_)) return false;
        reachable_ = false;
        return true;
      default: break;
    }
    Range right;
    if (op.code & kImmediate) {
      right = {op.value, op.value};
    } else {
      right = top;
      stack_.pop_back();
      if (stack_.empty()) return false;
    }
    Range &left = stack_.back();
    left = Apply(op.code & ~kImmediate, left, right, by_zero_);
    return true;
  }

  const PluralRule &rule_;
  std::vector<Range> stack_;
  bool reachable_ = false;
  bool by_zero_ = false;
  Range result_ = kAny;
  std::map<std::uint32_t, std::vector<Range>> pending_;  // values that jumps bring to a place
};

// The numbers that step 2 evaluates when it cannot evaluate every one to
// kRuleCheckedUpTo, ascending: `count` in all, every one from 0, and the
// edges of the rule's constants (at most half of them).
std::vector<std::uint64_t> NumbersToTry(const PluralRule &rule, std::uint64_t count) {
  std::vector<std::uint64_t> edges;
  for (std::uint32_t pc = 0; pc < rule.length; ++pc) {
    const PluralOp &op = rule.code[pc];
    if ((op.code != kPushConstant && !(op.code & kImmediate)) || op.value > kRuleCheckedUpTo + 1) continue;
    if (op.value > 0) edges.push_back(op.value - 1);
    if (op.value <= kRuleCheckedUpTo) edges.push_back(op.value);
    if (op.value < kRuleCheckedUpTo) edges.push_back(op.value + 1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  if (edges.size() > count / 2) edges.resize(count / 2);
  const std::uint64_t dense = count - edges.size();
  std::vector<std::uint64_t> numbers;
  for (std::uint64_t n = 0; n < dense; ++n) numbers.push_back(n);
  for (std::uint64_t edge : edges) {
    if (edge >= dense) numbers.push_back(edge);
  }
  return numbers;
}

}  // namespace

std::uint64_t EvaluationSteps(const PluralRule &rule) {
  return std::max(kLeastSteps, kLoadsOfSteps * kPluralCachedNumbers * std::uint64_t{rule.length});
}

RuleValues CheckRuleValues(const PluralRule &rule) {
  RangeRun ranges(rule);
  const bool ran = ranges.Run();
  RuleValues values;
  values.no_division_by_zero = ran && !ranges.may_divide_by_zero();
  values.within_nplurals = ran && ranges.result().hi < rule.nplurals;
  bool look_for_division = !values.no_division_by_zero, look_for_range = !values.within_nplurals;
  if (!look_for_division && !look_for_range) return values;

  auto evaluate = [&](std::uint64_t n) {
    bool divided_by_zero = false;
    const std::uint64_t form = EvaluatePluralRule(rule, n, &divided_by_zero);
    ++values.evaluations;
    if (look_for_division && divided_by_zero) {
      values.divides_by_zero = RuleFault{n, form};
      look_for_division = false;
    }
    if (look_for_range && form >= rule.nplurals) {
      values.beyond_nplurals = RuleFault{n, form};
      look_for_range = false;
    }
    return look_for_division || look_for_range;  // on
  };
  const std::uint64_t count = EvaluationSteps(rule) / std::max<std::uint32_t>(rule.length, 1);
  if (count > kRuleCheckedUpTo) {
    for (std::uint64_t n = 0; n <= kRuleCheckedUpTo && evaluate(n); ++n) {}
  } else {
    for (std::uint64_t n : NumbersToTry(rule, count)) {
      if (!evaluate(n)) break;
    }
  }
  return values;
}

}  // namespace quorvin::tool
