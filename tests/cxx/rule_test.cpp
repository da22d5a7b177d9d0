// The rule that a format call checks, case by case: which argument types an
// English text accepts. Each line is a fact of the documentation; the file
// compiles only when all of them hold; it has no test to run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quorvin.hpp"

namespace {

using quorvin::accepts;

enum Colour { kRed };
enum class Scoped { kOne };
using Function = void (*)();

constexpr bool kLongIsInt = sizeof(long) == sizeof(int);
constexpr bool kSizeIsInt = sizeof(std::size_t) == sizeof(int);

// Well-typed calls.
static_assert(accepts<>("no specifier, 100%% plain"));
static_assert(accepts<const char *>("%1:s") && accepts<char *>("%1:s") && accepts<char[4]>("%1:s"));
static_assert(accepts<std::string>("%1:s") && accepts<std::string_view>("%1:-10.3s"));
static_assert(accepts<const wchar_t *>("%1:ls") && accepts<std::wstring>("%1:S") &&
              accepts<std::wstring_view>("%1:ls") && accepts<wchar_t[2]>("%1:S"));
static_assert(accepts<bool>("%1:d") && accepts<char>("%1:d") && accepts<signed char>("%1:hhd") &&
              accepts<unsigned short>("%1:hu") && accepts<unsigned>("%1:x") && accepts<Colour>("%1:d"));
static_assert(accepts<int>("%1:ld") && accepts<int>("%1:lld") && accepts<int>("%1:I64d") &&
              accepts<int>("%1:jd") && accepts<int>("%1:zu") && accepts<int>("%1:td"));
static_assert(accepts<long long>("%1:lld") && accepts<long long>("%1:jd") && accepts<long>("%1:ld") &&
              accepts<std::size_t>("%1:zu") && accepts<std::ptrdiff_t>("%1:td"));
static_assert(accepts<float>("%1:f") && accepts<double>("%1:.2e") && accepts<float>("%1:Lg") &&
              accepts<long double>("%1:LG") && accepts<double>("%1:lf"));
static_assert(accepts<char>("%1:c") && accepts<int>("%1:c") && accepts<wchar_t>("%1:lc") &&
              accepts<char32_t>("%1:C") && accepts<char8_t>("%1:lc"));
static_assert(accepts<int *>("%1:p") && accepts<const void *>("%1:p") && accepts<std::nullptr_t>("%1:p") &&
              accepts<const char *>("%1:p") && accepts<const wchar_t *>("%1:p"));
static_assert(accepts<int, int>("%1:*d") && accepts<short, char, double>("%1:*.*f") &&
              accepts<int, const char *>("%1:-*s"));
// Arguments go in the order of the numbers, whatever the order of the text;
// gaps take nothing; the last conversion of a number reads its argument.
static_assert(accepts<const char *, int>("%2:d of %1:s") && !accepts<int, const char *>("%2:d of %1:s"));
static_assert(accepts<const char *, int>("%1:s %3:d"));
static_assert(accepts<int>("%1:s %1:d") && !accepts<const char *>("%1:s %1:d"));
static_assert(accepts<int>("% +1:d") && accepts<int>("%1 ignored:d"));

// Wider integers than the kind: refused, never truncated.
static_assert(!accepts<long long>("%1:d") && !accepts<unsigned long long>("%1:hhd"));
static_assert(accepts<long>("%1:d") == kLongIsInt && accepts<long long>("%1:ld") == !kLongIsInt);
static_assert(accepts<std::size_t>("%1:d") == kSizeIsInt && accepts<long long>("%1:zu") == !kSizeIsInt);
static_assert(!accepts<long long>("%1:c") && !accepts<long long>("%1:lc"));
static_assert(!accepts<long double>("%1:f"));

// Another kind.
static_assert(!accepts<int>("%1:s") && !accepts<const char *>("%1:d") && !accepts<double>("%1:d"));
static_assert(!accepts<int>("%1:f") && !accepts<double>("%1:c") && !accepts<const char *>("%1:c"));
static_assert(!accepts<const wchar_t *>("%1:s") && !accepts<std::string>("%1:ls") && !accepts<char>("%1:s"));
static_assert(!accepts<int>("%1:p") && !accepts<Function>("%1:p") && !accepts<std::nullptr_t>("%1:s"));
static_assert(!accepts<Scoped>("%1:d") && !accepts<std::string>("%1:p") &&
              !accepts<const unsigned char *>("%1:s"));
static_assert(!accepts<double, int>("%1:*d") && !accepts<long long, int>("%1:*d"));

// Another count of arguments than the text reads.
static_assert(!accepts<>("%1:s") && !accepts<int, int>("%1:d") && !accepts<int>("no specifier"));
static_assert(!accepts<int>("%1:*d") && !accepts<int, int>("%1:*.*d") && !accepts<int>("%1:d %3:d"));

// %n: refused whatever the argument, wherever it stands.
static_assert(!accepts<int *>("%1:n") && !accepts<short *>("%1:hn") && !accepts<int, int *>("%1:d%2:n") &&
              !accepts<int>("%1:n%1:d"));

// Malformed English texts.
static_assert(!accepts<int>("%d") && !accepts<>("50%") && !accepts<int>("%0:d") && !accepts<int>("%-1:d"));
static_assert(!accepts<int>("%1d") && !accepts<int>("%1:") && !accepts<int>("%1:q") &&
              !accepts<int>("%1:hhhd"));
static_assert(!accepts<int>("%1:70000d") && !accepts<int>("%1:**d") && !accepts<int>("%2147483648:d"));
static_assert(!accepts<>(nullptr));

// What a format call reports for a malformed English text: the grammar's
// reason and the column of the '%', counted from 1.
template <class... Args>
constexpr bool ReportsMalformed(const char *english, quorvin::grammar::Malformed why, std::size_t column) {
  quorvin::detail::Signature<Args...> signature;
  const quorvin::detail::CheckResult r = signature.Check(english);
  return r.problem == quorvin::detail::Problem::kMalformed && r.malformed == why && r.column == column;
}
using M = quorvin::grammar::Malformed;
static_assert(ReportsMalformed<int>("%1:d% done", M::kNoNumber, 5) &&
              ReportsMalformed<>("50%", M::kPercentAtEnd, 3));
static_assert(ReportsMalformed<int>("%1d", M::kNoColon, 1) &&
              ReportsMalformed<int>("ab %1:hs", M::kPrefixDoesNotFit, 4));
static_assert(ReportsMalformed<int, int>("%1:d %2:n %0:d", M::kNumberBelowOne,
                                         11));  // before %n is looked at

}  // namespace
