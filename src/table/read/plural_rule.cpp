#include "table/read/plural_rule.h"

#include <array>
#include <string_view>

#include "base/alloc.h"

namespace quorvin {
namespace {

// The instructions. The code runs on a stack of values; a binary operator
// pops its right operand (or, with kImmediate, takes it from `value`) and
// replaces its left one with the result.
enum : std::uint32_t {
  kPushN,
  kPushConstant,  // value
  kNot,           // top = !top
  kBool,          // top = top != 0
  kAndJump,       // top == 0: keep it (the result) and jump; else pop
  kOrJump,        // top != 0: make it 1 (the result) and jump; else pop
  kJumpIfZero,    // pop; jump when it was 0
  kJump,
  kMul,
  kDiv,
  kMod,
  kAdd,
  kSub,
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kEqual,
  kNotEqual,
  kImmediate = 0x100,  // with a binary operator: the right operand is `value`
};

// The evaluation stack: each of the kPluralMaxDepth + 1 levels of nesting
// holds at most four pending left operands (of `==`, `<`, `+` and `*`, the
// operators that keep theirs on the stack, in rising precedence), and the
// operand being computed adds one.
constexpr std::size_t kMaxValues = 4 * (kPluralMaxDepth + 1) + 1;

// The parser's stack of pending operators: per level of nesting, the entry
// that opened it, at most one merged `:` and at most six binary operators
// of rising precedence.
constexpr std::size_t kMaxEntries = 8 * (kPluralMaxDepth + 1);

constexpr std::uint32_t kNoJump = 0xffffffffu;

constexpr PluralOp kDefaultCode[] = {
    {0, kPushN, 0},
    {1, kNotEqual | kImmediate, 0},
};
constexpr std::array<std::uint8_t, kPluralCachedNumbers> kDefaultForms = [] {
  std::array<std::uint8_t, kPluralCachedNumbers> forms{};
  for (std::uint32_t n = 0; n < kPluralCachedNumbers; ++n) forms[n] = n != 1;
  return forms;
}();

std::uint32_t FormOf(std::uint64_t value, std::uint32_t nplurals) {
  return value < nplurals ? static_cast<std::uint32_t>(value) : 0;
}

// Division of 64-bit values, by 32-bit instructions when both fit: much
// faster on 32-bit builds, and on many 64-bit machines.
std::uint64_t Quotient(std::uint64_t a, std::uint64_t b) {
  if (((a | b) >> 32) == 0) return static_cast<std::uint32_t>(a) / static_cast<std::uint32_t>(b);
  return a / b;
}
std::uint64_t Remainder(std::uint64_t a, std::uint64_t b) {
  if (((a | b) >> 32) == 0) return static_cast<std::uint32_t>(a) % static_cast<std::uint32_t>(b);
  return a % b;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// --- Tokens ----------------------------------------------------------------

enum class Token {
  kEnd,
  kError,
  kN,
  kNumber,
  kOpen,
  kClose,
  kNot,
  kBinary,  // `op` and `precedence`
  kAnd,
  kOr,
  kQuestion,
  kColon,
};

// Binary precedences, loosest first.
constexpr std::uint8_t kPrecOr = 1, kPrecAnd = 2, kPrecEquality = 3, kPrecRelation = 4, kPrecAdditive = 5,
                       kPrecMultiplicative = 6;

struct Lexer {
  const char *at;
  const char *end;
  std::uint64_t number = 0;
  std::uint32_t op = 0;
  std::uint8_t precedence = 0;

  Token Binary(std::uint32_t code, std::uint8_t prec, std::size_t bytes) {
    op = code;
    precedence = prec;
    at += bytes;
    return Token::kBinary;
  }

  Token Next() {
    while (at < end && IsBlank(*at)) ++at;
    if (at == end) return Token::kEnd;
    char c = *at;
    char d = at + 1 < end ? at[1] : '\0';
    if (IsDigit(c)) {
      number = 0;
      while (at < end && IsDigit(*at)) number = number * 10 + static_cast<std::uint64_t>(*at++ - '0');
      return Token::kNumber;
    }
    switch (c) {
      case 'n': ++at; return Token::kN;
      case '(': ++at; return Token::kOpen;
      case ')': ++at; return Token::kClose;
      case '?': ++at; return Token::kQuestion;
      case ':': ++at; return Token::kColon;
      case '*': return Binary(kMul, kPrecMultiplicative, 1);
      case '/': return Binary(kDiv, kPrecMultiplicative, 1);
      case '%': return Binary(kMod, kPrecMultiplicative, 1);
      case '+': return Binary(kAdd, kPrecAdditive, 1);
      case '-': return Binary(kSub, kPrecAdditive, 1);
      case '<': return d == '=' ? Binary(kLessEqual, kPrecRelation, 2) : Binary(kLess, kPrecRelation, 1);
      case '>':
        return d == '=' ? Binary(kGreaterEqual, kPrecRelation, 2) : Binary(kGreater, kPrecRelation, 1);
      case '=':
        if (d != '=') return Token::kError;
        return Binary(kEqual, kPrecEquality, 2);
      case '!':
        if (d == '=') return Binary(kNotEqual, kPrecEquality, 2);
        ++at;
        return Token::kNot;
      case '&':
        if (d != '&') return Token::kError;
        at += 2;
        return Token::kAnd;
      case '|':
        if (d != '|') return Token::kError;
        at += 2;
        return Token::kOr;
      default: return Token::kError;
    }
  }
};

// --- Compiling ---------------------------------------------------------------

// Operator-precedence parsing with an explicit, bounded stack: no recursion.
// Run twice over the same expression, first with no output to count the
// instructions, then into memory of that size; both runs take the same
// decisions.
struct Compiler {
  enum Kind : std::uint8_t {
    kOpenEntry,
    kNotEntry,
    kQuestionEntry,
    kColonEntry,
    kBinaryEntry,
    kAndEntry,
    kOrEntry
  };
  struct Entry {
    std::uint32_t at;  // the jump to patch (kAnd/kOr/kQuestion), the head of the
                       // list of jumps to patch (kColon), or the operator (kBinary)
    Kind kind;
    std::uint8_t precedence;
  };

  explicit Compiler(PluralOp *output) : out(output) {}

  PluralOp *out;  // null while counting
  std::uint32_t pc = 0;
  std::uint32_t target = kNoJump;  // the last place a jump was made to go
  std::uint32_t last = kNoJump;    // the code of the last instruction
  std::size_t height = 0;          // values on the stack after the last instruction
  std::size_t max_height = 0;
  Entry entries[kMaxEntries];
  std::size_t top = 0;
  std::size_t depth = 0;

  void Emit(std::uint32_t code, std::uint64_t value = 0, std::uint32_t jump = 0) {
    if (out) out[pc] = PluralOp{value, code, jump};
    last = code;
    ++pc;
  }

  void Push() {
    if (++height > max_height) max_height = height;
  }

  // Patches a jump to go to the next instruction.
  void Land(std::uint32_t jump) {
    if (out) out[jump].target = pc;
    target = pc;
  }

  void EmitBinary(std::uint32_t code) {
    // A constant right operand becomes the operator's immediate, unless a
    // jump lands between the two (then the constant ended an operand of
    // `? :` and is not the whole right operand).
    if (last == kPushConstant && target != pc) {
      if (out) out[pc - 1].code = code | kImmediate;
      last = code | kImmediate;
    } else {
      Emit(code);
    }
    --height;
  }

  // Emits the operator at the top of the stack and pops it.
  void Reduce() {
    Entry e = entries[--top];
    switch (e.kind) {
      case kBinaryEntry: EmitBinary(e.at); break;
      case kNotEntry:
        Emit(kNot);
        --depth;
        break;
      case kAndEntry:
      case kOrEntry:
        Emit(kBool);
        Land(e.at);
        break;
      case kColonEntry:
        for (std::uint32_t jump = e.at; out && jump != kNoJump;) {
          std::uint32_t next = out[jump].target;
          out[jump].target = pc;
          jump = next;
        }
        target = pc;
        break;
      case kOpenEntry:
      case kQuestionEntry: break;  // never reduced
    }
  }

  // Reduces the operators that bind at least as tightly as `precedence`
  // (0: every operator down to the nearest parenthesis or `? :` entry).
  void ReduceDownTo(std::uint8_t precedence) {
    while (top > 0) {
      const Entry &e = entries[top - 1];
      bool binds =
          e.kind == kNotEntry || ((e.kind == kBinaryEntry || e.kind == kAndEntry || e.kind == kOrEntry) &&
                                  e.precedence >= precedence);
      if (!binds) return;
      Reduce();
    }
  }

  // Also finishes the `? :` operators above the nearest open parenthesis or
  // unfinished `?`.
  void ReduceGroup() {
    for (;;) {
      ReduceDownTo(0);
      if (top == 0 || entries[top - 1].kind != kColonEntry) return;
      Reduce();
    }
  }

  bool Open(Kind kind, std::uint32_t at) {
    if (depth == kPluralMaxDepth) return false;
    ++depth;
    entries[top++] = Entry{at, kind, 0};
    return true;
  }

  PluralRuleStatus Run(const char *begin, const char *end) {
    Lexer lexer{begin, end};
    bool operand = true;  // an operand comes next
    for (;;) {
      if (top + 2 > kMaxEntries) return PluralRuleStatus::kTooDeep;  // unreachable, see kMaxEntries
      Token token = lexer.Next();
      if (operand) {
        switch (token) {
          case Token::kN:
            Emit(kPushN);
            Push();
            operand = false;
            break;
          case Token::kNumber:
            Emit(kPushConstant, lexer.number);
            Push();
            operand = false;
            break;
          case Token::kOpen:
            if (!Open(kOpenEntry, 0)) return PluralRuleStatus::kTooDeep;
            break;
          case Token::kNot:
            if (!Open(kNotEntry, 0)) return PluralRuleStatus::kTooDeep;
            break;
          default: return PluralRuleStatus::kBadExpression;
        }
        continue;
      }
      switch (token) {
        case Token::kBinary:
          ReduceDownTo(lexer.precedence);
          entries[top++] = Entry{lexer.op, kBinaryEntry, lexer.precedence};
          break;
        case Token::kAnd:
        case Token::kOr: {
          bool is_and = token == Token::kAnd;
          ReduceDownTo(is_and ? kPrecAnd : kPrecOr);
          entries[top++] = Entry{pc, is_and ? kAndEntry : kOrEntry, is_and ? kPrecAnd : kPrecOr};
          Emit(is_and ? kAndJump : kOrJump);
          --height;
          break;
        }
        case Token::kQuestion:
          ReduceDownTo(0);
          if (!Open(kQuestionEntry, pc)) return PluralRuleStatus::kTooDeep;
          Emit(kJumpIfZero);
          --height;
          break;
        case Token::kColon: {
          ReduceGroup();
          if (top == 0 || entries[top - 1].kind != kQuestionEntry) return PluralRuleStatus::kBadExpression;
          Entry question = entries[--top];
          --depth;
          // The jump past the else part joins the list of a `:` just below:
          // in a chain `a ? x : b ? y : z` every such jump lands at the end.
          bool chained = top > 0 && entries[top - 1].kind == kColonEntry;
          std::uint32_t jump = pc;
          Emit(kJump, 0, chained ? entries[top - 1].at : kNoJump);
          if (chained) {
            entries[top - 1].at = jump;
          } else {
            entries[top++] = Entry{jump, kColonEntry, 0};
          }
          Land(question.at);
          --height;
          break;
        }
        case Token::kClose:
          ReduceGroup();
          if (top == 0 || entries[top - 1].kind != kOpenEntry) return PluralRuleStatus::kBadExpression;
          --top;
          --depth;
          continue;  // an operator comes next
        case Token::kEnd:
          ReduceGroup();
          if (top != 0) return PluralRuleStatus::kBadExpression;           // an open `(` or `?`
          if (max_height > kMaxValues) return PluralRuleStatus::kTooDeep;  // unreachable, see kMaxValues
          return PluralRuleStatus::kParsed;
        default: return PluralRuleStatus::kBadExpression;
      }
      operand = true;
    }
  }
};

PluralRuleStatus ReadNplurals(std::string_view text, std::uint32_t &nplurals) {
  std::size_t at = text.find("nplurals=");
  if (at == std::string_view::npos) return PluralRuleStatus::kNoNplurals;
  at += 9;
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at == text.size() || !IsDigit(text[at])) return PluralRuleStatus::kBadNplurals;
  std::uint32_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
    if (value > kPluralMaxForms) return PluralRuleStatus::kBadNplurals;
  }
  if (value == 0) return PluralRuleStatus::kBadNplurals;
  nplurals = value;
  return PluralRuleStatus::kParsed;
}

}  // namespace

PluralRule DefaultPluralRule() {
  return PluralRule{kDefaultCode, kDefaultForms.data(), nullptr, sizeof kDefaultCode / sizeof kDefaultCode[0],
                    2};
}

PluralRuleStatus ParsePluralForms(const char *text, std::size_t length, PluralRule &rule) {
  rule = DefaultPluralRule();
  // (No substr: it may throw, and the library has no exceptions.)
  std::string_view all(text, length);
  std::size_t nul = all.find('\0');
  if (nul != std::string_view::npos) all.remove_suffix(all.size() - nul);

  std::uint32_t nplurals = 0;
  PluralRuleStatus status = ReadNplurals(all, nplurals);
  if (status != PluralRuleStatus::kParsed) return status;

  std::size_t at = all.find("plural=");
  if (at == std::string_view::npos) return PluralRuleStatus::kNoPlural;
  std::string_view expression(all.data() + at + 7, all.size() - at - 7);
  std::size_t stop = expression.find_first_of(";\n");
  if (stop != std::string_view::npos) expression.remove_suffix(expression.size() - stop);
  if (expression.size() > kPluralMaxExpressionBytes) return PluralRuleStatus::kTooLong;
  const char *begin = expression.data();
  const char *end = begin + expression.size();

  std::uint32_t count = 0;
  {
    Compiler counting(nullptr);
    status = counting.Run(begin, end);
    if (status != PluralRuleStatus::kParsed) return status;
    count = counting.pc;
  }
  // The code, then the forms of the small numbers.
  void *block = Allocate(count * sizeof(PluralOp) + kPluralCachedNumbers);
  if (!block) return PluralRuleStatus::kOutOfMemory;
  PluralOp *code = static_cast<PluralOp *>(block);
  std::uint8_t *forms = reinterpret_cast<std::uint8_t *>(code + count);
  Compiler compiler(code);
  compiler.Run(begin, end);
  PluralRule parsed{code, nullptr, block, count, nplurals};
  for (std::uint32_t n = 0; n < kPluralCachedNumbers; ++n) {
    forms[n] = static_cast<std::uint8_t>(FormOf(EvaluatePluralRule(parsed, n), nplurals));
  }
  parsed.forms = forms;
  rule = parsed;
  return PluralRuleStatus::kParsed;
}

void ReleasePluralRule(PluralRule &rule) {
  Release(rule.block);
  rule = DefaultPluralRule();
}

std::uint64_t EvaluatePluralRule(const PluralRule &rule, std::uint64_t n, bool *divided_by_zero) {
  std::uint64_t stack[kMaxValues];
  std::size_t sp = 0;
  bool by_zero = false;
  const PluralOp *code = rule.code;
  for (std::uint32_t pc = 0; pc < rule.length;) {
    const PluralOp &op = code[pc++];
    switch (op.code) {
      case kPushN: stack[sp++] = n; continue;
      case kPushConstant: stack[sp++] = op.value; continue;
      case kNot: stack[sp - 1] = stack[sp - 1] == 0; continue;
      case kBool: stack[sp - 1] = stack[sp - 1] != 0; continue;
      case kAndJump:
        if (stack[sp - 1] == 0) {
          pc = op.target;
        } else {
          --sp;
        }
        continue;
      case kOrJump:
        if (stack[sp - 1] != 0) {
          stack[sp - 1] = 1;
          pc = op.target;
        } else {
          --sp;
        }
        continue;
      case kJumpIfZero:
        if (stack[--sp] == 0) pc = op.target;
        continue;
      case kJump: pc = op.target; continue;
      default: break;
    }
    std::uint64_t b = (op.code & kImmediate) ? op.value : stack[--sp];
    std::uint64_t &a = stack[sp - 1];
    switch (op.code & ~kImmediate) {
      case kMul: a *= b; break;
      case kDiv:
        if (b == 0) by_zero = true;
        a = b == 0 ? 0 : Quotient(a, b);
        break;
      case kMod:
        if (b == 0) by_zero = true;
        a = b == 0 ? 0 : Remainder(a, b);
        break;
      case kAdd: a += b; break;
      case kSub: a -= b; break;
      case kLess: a = a < b; break;
      case kGreater: a = a > b; break;
      case kLessEqual: a = a <= b; break;
      case kGreaterEqual: a = a >= b; break;
      case kEqual: a = a == b; break;
      case kNotEqual: a = a != b; break;
      default: break;
    }
  }
  if (divided_by_zero) *divided_by_zero = by_zero;
  return sp > 0 ? stack[0] : 0;
}

std::uint32_t SelectPluralForm(const PluralRule &rule, std::uint64_t n, std::uint32_t forms) {
  std::uint32_t form = n < kPluralCachedNumbers && rule.forms
                           ? rule.forms[n]
                           : FormOf(EvaluatePluralRule(rule, n), rule.nplurals);
  return form < forms ? form : 0;
}

}  // namespace quorvin
