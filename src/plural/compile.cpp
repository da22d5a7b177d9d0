#include "plural/compile.h"

#include <cstddef>

#include "plural/code.h"
#include "plural/lexer.h"

namespace quorvin {
namespace {

// The stack of pending operators: per level of nesting, the entry that
// opened it, at most one merged `:` and at most six binary operators of
// rising precedence.
constexpr std::size_t kMaxEntries = 8 * (kPluralMaxDepth + 1);

constexpr std::uint32_t kNoJump = 0xffffffffu;

class Compiler {
 public:
  explicit Compiler(PluralOp *output) : out_(output) {}

  // Start = Expr <end>: operands and what follows them, in turn.
  PluralRuleStatus Run(const char *begin, const char *end) {
    Lexer lexer{begin, end};
    for (;;) {
      PluralRuleStatus status = Operand(lexer);
      if (status != PluralRuleStatus::kParsed) return status;
      bool ended = false;
      status = AfterOperand(lexer, ended);
      if (status != PluralRuleStatus::kParsed || ended) return status;
    }
  }

  std::uint32_t length() const { return pc_; }

 private:
  enum Kind : std::uint8_t {
    kOpenEntry,      // '(' of Prim
    kNotEntry,       // '!' of Prim
    kQuestionEntry,  // '?' of Expr, until its ':'
    kColonEntry,     // ':' of Expr, until its else part ends
    kBinaryEntry,    // an operator of Eq, Rel, Add or Mul
    kAndEntry,
    kOrEntry
  };
  struct Entry {
    std::uint32_t at;  // the jump to patch (kAnd/kOr/kQuestion), the head of the
                       // list of jumps to patch (kColon), or the operator (kBinary)
    Kind kind;
    std::uint8_t precedence;
  };

  // --- The steps of the grammar -------------------------------------------------

  // Prim: any number of '(' and '!', then 'n' or a decimal.
  PluralRuleStatus Operand(Lexer &lexer) {
    for (;;) {
      if (top_ + 2 > kMaxEntries) return PluralRuleStatus::kTooDeep;  // unreachable, see kMaxEntries
      switch (lexer.Next()) {
        case Token::kOpen:
          if (!Open(kOpenEntry, 0)) return PluralRuleStatus::kTooDeep;
          continue;
        case Token::kNot:
          if (!Open(kNotEntry, 0)) return PluralRuleStatus::kTooDeep;
          continue;
        case Token::kN: PushOperand(kPushN, 0); return PluralRuleStatus::kParsed;
        case Token::kNumber: PushOperand(kPushConstant, lexer.number); return PluralRuleStatus::kParsed;
        default: return PluralRuleStatus::kBadExpression;
      }
    }
  }

  // After an operand: the ')' that close groups, then an operator, which an
  // operand must follow, or the end of the expression (`ended`).
  PluralRuleStatus AfterOperand(Lexer &lexer, bool &ended) {
    for (;;) {
      if (top_ + 2 > kMaxEntries) return PluralRuleStatus::kTooDeep;  // unreachable, see kMaxEntries
      const Token token = lexer.Next();
      switch (token) {
        case Token::kClose:
          if (!CloseGroup()) return PluralRuleStatus::kBadExpression;
          continue;
        case Token::kBinary: BinaryOperator(lexer.op, lexer.precedence); return PluralRuleStatus::kParsed;
        case Token::kAnd: LogicalOperator(kAndEntry, kPrecAnd, kAndJump); return PluralRuleStatus::kParsed;
        case Token::kOr: LogicalOperator(kOrEntry, kPrecOr, kOrJump); return PluralRuleStatus::kParsed;
        case Token::kQuestion: return Question() ? PluralRuleStatus::kParsed : PluralRuleStatus::kTooDeep;
        case Token::kColon: return Colon() ? PluralRuleStatus::kParsed : PluralRuleStatus::kBadExpression;
        case Token::kEnd: ended = true; return Finish();
        default: return PluralRuleStatus::kBadExpression;
      }
    }
  }

  // 'n' or a decimal: pushed.
  void PushOperand(std::uint32_t code, std::uint64_t value) {
    Emit(code, value);
    if (++height_ > max_height_) max_height_ = height_;
  }

  // Eq, Rel, Add, Mul: the operators that bind at least as tightly are
  // written first (so each level groups left to right), this one waits.
  void BinaryOperator(std::uint32_t op, std::uint8_t precedence) {
    ReduceDownTo(precedence);
    entries_[top_++] = Entry{op, kBinaryEntry, precedence};
  }

  // And, Or: the left operand decides, through a jump past the right one
  // that the operator's reduction lands.
  void LogicalOperator(Kind kind, std::uint8_t precedence, std::uint32_t jump) {
    ReduceDownTo(precedence);
    entries_[top_++] = Entry{pc_, kind, precedence};
    Emit(jump);
    --height_;
  }

  // Expr's '?': the condition is complete; a jump to the else part opens
  // the middle operand, one level deeper.
  bool Question() {
    ReduceDownTo(0);
    if (!Open(kQuestionEntry, pc_)) return false;
    Emit(kJumpIfZero);
    --height_;
    return true;
  }

  // Expr's ':': the middle operand is complete. A jump past the else part
  // joins the list of a `:` just below it: in a chain `a ? x : b ? y : z`
  // every such jump lands at the end. False without an open '?'.
  bool Colon() {
    ReduceGroup();
    if (top_ == 0 || entries_[top_ - 1].kind != kQuestionEntry) return false;
    const Entry question = entries_[--top_];
    --depth_;
    const bool chained = top_ > 0 && entries_[top_ - 1].kind == kColonEntry;
    const std::uint32_t jump = pc_;
    Emit(kJump, 0, chained ? entries_[top_ - 1].at : kNoJump);
    if (chained) {
      entries_[top_ - 1].at = jump;
    } else {
      entries_[top_++] = Entry{jump, kColonEntry, 0};
    }
    Land(question.at);
    --height_;
    return true;
  }

  // Prim's ')': false without an open '('.
  bool CloseGroup() {
    ReduceGroup();
    if (top_ == 0 || entries_[top_ - 1].kind != kOpenEntry) return false;
    --top_;
    --depth_;
    return true;
  }

  // The end: every operator written, no '(' or '?' left open.
  PluralRuleStatus Finish() {
    ReduceGroup();
    if (top_ != 0) return PluralRuleStatus::kBadExpression;
    if (max_height_ > kPluralMaxValues) return PluralRuleStatus::kTooDeep;  // unreachable, see code.h
    return PluralRuleStatus::kParsed;
  }

  // --- The stack of pending operators -------------------------------------------

  // Opens a level of nesting; false past kPluralMaxDepth.
  bool Open(Kind kind, std::uint32_t at) {
    if (depth_ == kPluralMaxDepth) return false;
    ++depth_;
    entries_[top_++] = Entry{at, kind, 0};
    return true;
  }

  // Reduces the operators that bind at least as tightly as `precedence`
  // (0: every operator down to the nearest parenthesis or `? :` entry).
  void ReduceDownTo(std::uint8_t precedence) {
    while (top_ > 0 && Binds(entries_[top_ - 1], precedence)) Reduce();
  }

  static bool Binds(const Entry &e, std::uint8_t precedence) {
    if (e.kind == kNotEntry) return true;
    const bool binary = e.kind == kBinaryEntry || e.kind == kAndEntry || e.kind == kOrEntry;
    return binary && e.precedence >= precedence;
  }

  // Also finishes the `? :` operators above the nearest open parenthesis or
  // unfinished `?`.
  void ReduceGroup() {
    for (;;) {
      ReduceDownTo(0);
      if (top_ == 0 || entries_[top_ - 1].kind != kColonEntry) return;
      Reduce();
    }
  }

  // Writes the operator at the top of the stack and pops it.
  void Reduce() {
    const Entry e = entries_[--top_];
    switch (e.kind) {
      case kBinaryEntry: EmitBinary(e.at); break;
      case kNotEntry:
        Emit(kNot);
        --depth_;
        break;
      case kAndEntry:
      case kOrEntry:
        Emit(kBool);
        Land(e.at);
        break;
      case kColonEntry: LandAll(e.at); break;
      case kOpenEntry:
      case kQuestionEntry: break;  // never reduced
    }
  }

  // --- Writing code -------------------------------------------------------------

  void Emit(std::uint32_t code, std::uint64_t value = 0, std::uint32_t jump = 0) {
    if (out_) out_[pc_] = PluralOp{value, code, jump};
    last_ = code;
    ++pc_;
  }

  void EmitBinary(std::uint32_t code) {
    // A constant right operand becomes the operator's immediate, unless a
    // jump lands between the two (then the constant ended an operand of
    // `? :` and is not the whole right operand).
    if (last_ == kPushConstant && target_ != pc_) {
      if (out_) out_[pc_ - 1].code = code | kImmediate;
      last_ = code | kImmediate;
    } else {
      Emit(code);
    }
    --height_;
  }

  // Patches a jump to go to the next instruction.
  void Land(std::uint32_t jump) {
    if (out_) out_[jump].target = pc_;
    target_ = pc_;
  }

  // Patches a list of jumps, linked through their targets, likewise.
  void LandAll(std::uint32_t head) {
    for (std::uint32_t jump = head; out_ && jump != kNoJump;) {
      const std::uint32_t next = out_[jump].target;
      out_[jump].target = pc_;
      jump = next;
    }
    target_ = pc_;
  }

  PluralOp *out_;  // null while counting
  std::uint32_t pc_ = 0;
  std::uint32_t target_ = kNoJump;  // the last place a jump was made to go
  std::uint32_t last_ = kNoJump;    // the code of the last instruction
  std::size_t height_ = 0;          // values on the stack after the last instruction
  std::size_t max_height_ = 0;
  Entry entries_[kMaxEntries];
  std::size_t top_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

PluralRuleStatus CompilePluralExpression(const char *begin, const char *end, PluralOp *code,
                                         std::uint32_t &length) {
  Compiler compiler(code);
  const PluralRuleStatus status = compiler.Run(begin, end);
  length = compiler.length();
  return status;
}

}  // namespace quorvin
