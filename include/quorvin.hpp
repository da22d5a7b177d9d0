// quorvin.hpp - the C++ interface: tables that release themselves, a guard
// for Quorvin_Global_Object, and formatting whose arguments are checked
// against the English text, at compile time for a literal text.
//
//   quorvin::table fr = quorvin::table::load("lang.txt");   // empty on failure
//   std::puts(fr.find("Open file"));
//   std::string t = fr.format("%1:s has %2:d files", name, count);  // through fr
//   {
//     quorvin::global_object_guard use(fr);                 // designates fr
//     std::string s = quorvin::format("%1:s has %2:d files", name, count);
//   }                                                       // previous table back
//
// Header-only over the C interface (quorvin.h): no C++ type crosses the
// library boundary, so it works with the library built by any compiler.
// Needs C++20 and exceptions.
//
// quorvin::format(text, args...) -> std::string
// quorvin::format_to(buffer, text, args...) -> std::size_t
//   Format through QuorvinFormatV. `text` is the English text: a literal (or
//   any constant expression) is parsed at compile time with the library's
//   grammar (quorvin_grammar.hpp), and the call does not compile when the
//   text is malformed, uses %n, reads another count of arguments than the
//   call passes, or reads an argument as a kind its type does not fit; the
//   error names the argument number and the kind expected. Arguments go in
//   the order of the text's numbers, a star's int before the argument of its
//   conversion. What each kind accepts:
//
//     int, long, long long,      an integral type or unscoped enum no wider
//     intmax_t, size_t,          than the kind (bool and char included);
//     ptrdiff_t                  wider ones are refused, never truncated
//     double                     float, double
//     long double                any floating type
//     narrow string              const char*, char array, std::string,
//                                std::string_view (copied to a terminated text)
//     wide string                the wchar_t forms of the same
//     c, lc, C (int, wint_t)     a character type or an integral type no
//                                wider than int
//     pointer (p)                any object pointer, nullptr
//     a star                     an integral type no wider than int
//
//   Each argument's value is converted to the type its conversion reads
//   before the variadic call (passed as the integer type of its size).
//   format measures the message, then formats it into the string.
//   format_to writes at most buffer.size() bytes including the
//   terminator and returns the message's full length, as snprintf does: a
//   result >= buffer.size() means the message was cut; an empty buffer only
//   measures. Where QuorvinFormatV fails (-1: memory short, or an argument
//   that the C library cannot format, such as %c with the value 0), both
//   throw quorvin::format_error.
//
// quorvin::accepts<Args...>(text)
//   The same rule as a constexpr predicate (for a literal key, on its English
//   text).
//
// quorvin::runtime(text)
//   An English text that is not a constant: format(quorvin::runtime(s), ...)
//   checks the same rule when called and throws quorvin::format_error, with
//   the argument number and kind in what(), instead of formatting.
//
// quorvin::in_context(context, english)
//   A message with a context: the same English text with another meaning
//   ("Open" on a menu, "Open" as a file's state) is another message, keyed
//   by its context, 0x04 and its English text. It goes wherever an English
//   text goes: format(in_context("menu", "Open %1:s"), name),
//   table::find(in_context("menu", "Open")), find_plural, format_plural and
//   quorvin::language's calls; runtime(in_context(c, s)) for texts that are
//   not constants. The check reads the English text (its errors name its
//   columns); a context holding the byte 0x04 does not compile (at run time,
//   format_error). Where the library answers with the caller's own text,
//   the call gives the English text passed, never the context. A literal key
//   QUORVIN_CONTEXT("menu", "Open %1:s") works too: everything after its
//   first 0x04 is its English text.
//
// quorvin::format_plural(n, english, english_plural, args...) -> std::string
// quorvin::format_plural_to(buffer, n, english, english_plural, args...)
//   The form of the message that n selects (QuorvinFormatPluralV). The
//   English plural is checked against the arguments as format checks its
//   text; the singular is checked when the call compiles (well formed, no
//   %n) and against the plural when it runs (format_error when it does not
//   fit). n is not an argument: pass the count again if the message shows it.
//
// quorvin::table
//   Move-only owner of a table: table::load(path) (empty, false in a test,
//   when QuorvinCreate fails), table::from_memory(bytes)
//   (QuorvinCreateFromMemory), table::for_languages(pattern, languages)
//   (QuorvinCreateForLanguages; null languages: the user's own), language()
//   (QuorvinLanguage), find(english), find_plural(english, english_plural,
//   n), get(), release(); destroyed with its owner. An empty table finds
//   nothing: find answers `english`. format, format_to, format_plural and
//   format_plural_to are the free functions' namesakes through this table
//   (QuorvinFormatFromV), whatever Quorvin_Global_Object designates; an
//   empty table formats the English texts.
//
// quorvin::global_object_guard
//   Designates a table in Quorvin_Global_Object for its scope and puts the
//   previous value back when the scope ends, also by an exception. It is a
//   scoped assignment, not a lock and not a way to switch language while
//   other threads format: as with the C interface, no format call may run on
//   any thread while the guard designates or restores. For that, see
//   quorvin::language.
//
// quorvin::language
//   The current language of a host whose threads format while it changes:
//   owns the current table, formats through it (never through
//   Quorvin_Global_Object, which it leaves alone), and keeps its switches
//   apart from its own calls with a reader-writer lock that lets no thread
//   in to format while a switch waits (on glibc a pthread_rwlock_t that
//   prefers the writer, elsewhere std::shared_mutex; absent where the
//   standard library has none), so that threads which format without pause
//   cannot keep a switch waiting. format(text, args...),
//   format_to(buffer, text, args...) and format_plural, checked as
//   quorvin::format is, and find(english), run under the shared lock; find
//   returns a copy, since a translation of the table would be destroyed by
//   the next switch. switch_to(path) loads the new table before taking the
//   exclusive lock, swaps it in under the lock and destroys the old one
//   after releasing it; when the load fails it returns false and the
//   current language stays. switch_to(table) takes a table already loaded
//   (table::for_languages, say). A new language formats English until its
//   first switch. Any number of languages may live at once, each with its
//   own table: a plug-in's beside the application's.
#ifndef QUORVIN_HPP
#define QUORVIN_HPP

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L
# error \
     "quorvin.hpp needs C++20 (link quorvin::cxx in CMake, or compile with -std=c++20); the C interface quorvin.h needs no C++ at all"
#else

# include <cstdarg>
# include <cstddef>
# include <cstdint>
# include <cwchar>
# include <mutex>
# include <shared_mutex>
# include <span>
# include <stdexcept>
# include <string>
# include <string_view>
# include <tuple>
# include <type_traits>
# include <utility>

# if defined(__GLIBC__)
#  include <pthread.h>

#  include <cerrno>
# endif

# include "quorvin.h"
# include "quorvin_grammar.hpp"

namespace quorvin {

class format_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An English text with its context (quorvin::in_context).
struct contextual_text {
  const char *context;
  const char *english;
};

constexpr contextual_text in_context(const char *context, const char *english) noexcept {
  return {context, english};
}

struct runtime_text {
  const char *text;
  const char *context = nullptr;
};

inline runtime_text runtime(const char *text) noexcept { return {text}; }
inline runtime_text runtime(const std::string &text) noexcept { return {text.c_str()}; }
inline runtime_text runtime(contextual_text text) noexcept { return {text.english, text.context}; }

namespace detail {

// The English text of a key: after its first 0x04, or the whole key.
constexpr const char *EnglishOfKey(const char *key) {
  if (!key) return nullptr;
  for (const char *at = key; *at; ++at) {
    if (*at == '\004') return at + 1;
  }
  return key;
}

// A message's key as the library looks it up: its context, 0x04 and its
// English text. Without a context the key is the English text itself, never
// copied; with one it is joined here, on the heap only when long.
class message_key {
 public:
  message_key(const char *context, const char *english) : english_(english), key_(english) {
    if (!context || !english) return;
    const std::size_t context_length = std::char_traits<char>::length(context);
    const std::size_t english_length = std::char_traits<char>::length(english);
    const std::size_t length = context_length + 1 + english_length;
    char *key = small_;
    if (length >= sizeof small_) {
      large_.resize(length);
      key = large_.data();
    }
    std::char_traits<char>::copy(key, context, context_length);
    key[context_length] = '\004';
    std::char_traits<char>::copy(key + context_length + 1, english, english_length + 1);
    key_ = key;
    english_in_key_ = key + context_length + 1;
  }
  message_key(const message_key &) = delete;
  message_key &operator=(const message_key &) = delete;

  const char *get() const noexcept { return key_; }

  // The library's answer for the key: a pointer into the key, at its English
  // text, is the caller's own English text.
  const char *answer(const char *found) const noexcept {
    return found && found == english_in_key_ ? english_ : found;
  }

 private:
  const char *english_;
  const char *key_;
  const char *english_in_key_ = nullptr;
  char small_[128];
  std::string large_;
};

}  // namespace detail

// The text types of the format functions (below).
template <class... Args> class basic_format_text;
template <class... Args> using format_text = basic_format_text<std::type_identity_t<Args>...>;
class singular_text;

class table {
 public:
  table() noexcept = default;
  explicit table(TranslationTable *owned) noexcept : table_(owned) {}
  table(table &&other) noexcept : table_(std::exchange(other.table_, nullptr)) {}
  table &operator=(table &&other) noexcept {
    if (this != &other) reset(std::exchange(other.table_, nullptr));
    return *this;
  }
  table(const table &) = delete;
  table &operator=(const table &) = delete;
  ~table() { QuorvinDestroy(table_); }

  // QuorvinCreate: null `path` loads "lang.txt".
  static table load(const char *path) noexcept { return table(QuorvinCreate(path)); }
  static table load(const std::string &path) noexcept { return load(path.c_str()); }
# if defined(_WIN32)
  // QuorvinCreateW: a UTF-16 name, which the ANSI code page need not spell.
  static table load(const wchar_t *path) noexcept { return table(QuorvinCreateW(path)); }
# endif
  // QuorvinCreateFromMemory: the bytes of a translation file, not kept.
  static table from_memory(std::string_view bytes) noexcept {
    return table(QuorvinCreateFromMemory(bytes.data(), bytes.size()));
  }
  // QuorvinCreateForLanguages: null `languages` is the user's own list.
  static table for_languages(const char *pattern, const char *languages = nullptr) noexcept {
    return table(QuorvinCreateForLanguages(pattern, languages));
  }
  static table for_languages(const std::string &pattern, const char *languages = nullptr) noexcept {
    return for_languages(pattern.c_str(), languages);
  }

  // QuorvinLanguage: the language the table was loaded for, or null.
  const char *language() const noexcept { return QuorvinLanguage(table_); }

  // The translation of `english`, or `english` itself (after the context of
  // a key that has one).
  const char *find(const char *english) const noexcept { return QuorvinFind(table_, english); }
  // The translation of the English text in its context, or that English text.
  const char *find(contextual_text text) const {
    const detail::message_key key(text.context, text.english);
    return key.answer(QuorvinFind(table_, key.get()));
  }

  // The form of the translation of `english` that the table's plural rule
  // selects for `n`, or `n == 1 ? english : english_plural` (QuorvinFindPlural).
  const char *find_plural(const char *english, const char *english_plural, unsigned long n) const noexcept {
    return QuorvinFindPlural(table_, english, english_plural, n);
  }
  const char *find_plural(contextual_text english, const char *english_plural, unsigned long n) const {
    const detail::message_key key(english.context, english.english);
    return key.answer(QuorvinFindPlural(table_, key.get(), english_plural, n));
  }

  // The name of the code page that the file's texts are in, or null when
  // the file names none (QuorvinCharset).
  const char *charset() const noexcept { return QuorvinCharset(table_); }

  // quorvin::format and its kin, through this table rather than the one
  // Quorvin_Global_Object designates (an empty table formats the English
  // texts); defined below.
  template <class... Args> std::string format(format_text<Args...> text, const Args &...args) const;
  template <class... Args>
  std::size_t format_to(std::span<char> buffer, format_text<Args...> text, const Args &...args) const;
  template <class... Args>
  std::string format_plural(unsigned long n, singular_text english, format_text<Args...> english_plural,
                            const Args &...args) const;
  template <class... Args>
  std::size_t format_plural_to(std::span<char> buffer, unsigned long n, singular_text english,
                               format_text<Args...> english_plural, const Args &...args) const;

  explicit operator bool() const noexcept { return table_ != nullptr; }
  TranslationTable *get() const noexcept { return table_; }
  TranslationTable *release() noexcept { return std::exchange(table_, nullptr); }
  void reset(TranslationTable *owned = nullptr) noexcept { QuorvinDestroy(std::exchange(table_, owned)); }

 private:
  TranslationTable *table_ = nullptr;
};

class global_object_guard {
 public:
  explicit global_object_guard(TranslationTable *designated) noexcept
      : previous_(std::exchange(Quorvin_Global_Object, designated)) {}
  explicit global_object_guard(const table &designated) noexcept : global_object_guard(designated.get()) {}
  explicit global_object_guard(table &&) = delete;  // the table would go before the guard
  global_object_guard(const global_object_guard &) = delete;
  global_object_guard &operator=(const global_object_guard &) = delete;
  ~global_object_guard() { Quorvin_Global_Object = previous_; }

 private:
  TranslationTable *previous_;
};

namespace detail {

using grammar::ArgumentKind;

// What the rule needs to know of an argument's type.
struct ArgumentType {
  bool integral;  // integral types, unscoped enums
  bool floating;
  bool double_at_most;  // float, double
  bool narrow_string;
  bool wide_string;
  bool object_pointer;  // void pointers and nullptr too
  std::size_t size;
};

template <class T, class Char>
inline constexpr bool kIsStringOf =
    std::is_same_v<T, const Char *> || std::is_same_v<T, Char *> ||
    (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, Char>) ||
    std::is_same_v<T, std::basic_string<Char>> || std::is_same_v<T, std::basic_string_view<Char>>;

template <class T> constexpr bool IsUnscopedEnum() {
  if constexpr (std::is_enum_v<T>) {
    return std::is_convertible_v<T, std::underlying_type_t<T>>;
  } else {
    return false;
  }
}

template <class Arg> constexpr ArgumentType TypeOf() {
  using T = std::remove_cvref_t<Arg>;
  return {
      std::is_integral_v<T> || IsUnscopedEnum<T>(),
      std::is_floating_point_v<T>,
      std::is_same_v<T, float> || std::is_same_v<T, double>,
      kIsStringOf<T, char>,
      kIsStringOf<T, wchar_t>,
      std::is_null_pointer_v<T> || (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>),
      sizeof(T)};
}

// The size of what each integral kind reads; a wint_t is read promoted.
constexpr std::size_t KindSize(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kLong: return sizeof(long);
    case ArgumentKind::kLongLong: return sizeof(long long);
    case ArgumentKind::kIntmax: return sizeof(std::intmax_t);
    case ArgumentKind::kSize: return sizeof(std::size_t);
    case ArgumentKind::kPtrdiff: return sizeof(std::ptrdiff_t);
    case ArgumentKind::kWint: return sizeof(+std::wint_t{});
    default: return sizeof(int);
  }
}

constexpr bool IsIntegralKind(ArgumentKind kind) { return kind <= ArgumentKind::kWint; }

constexpr bool Accepts(ArgumentKind kind, const ArgumentType &type) {
  if (IsIntegralKind(kind)) return type.integral && type.size <= KindSize(kind);
  switch (kind) {
    case ArgumentKind::kNarrowString: return type.narrow_string;
    case ArgumentKind::kWideString: return type.wide_string;
    case ArgumentKind::kDouble: return type.double_at_most;
    case ArgumentKind::kLongDouble: return type.floating;
    case ArgumentKind::kPointer: return type.object_pointer;
    default: return false;  // %n: refused before any argument is looked at
  }
}

enum class Problem : std::uint8_t {
  kNone,
  kNullText,
  kContextSeparator,  // the context holds the byte 0x04 at `column`
  kMalformed,         // `malformed` says why, `column` where: the '%' of the first malformed specifier
  kCountConversion,   // %n at `number` (anywhere in the text, last conversion or not)
  kArgumentCount,     // the text reads `reads` arguments, the call passes `passed`
  kWrongType,         // `number`'s argument does not fit `kind` (`character` 'c': c or lc)
  kWrongStarType,     // a star argument of `number` is no int
};

struct CheckResult {
  Problem problem;
  std::int32_t number;
  ArgumentKind kind;
  char character;
  grammar::Malformed malformed;
  std::size_t column;  // counted from 1
  std::size_t reads;
  std::size_t passed;
};

// The arguments that `text` reads, in order: for each number it uses, in
// ascending order, its conversion's stars and then its own argument.
constexpr std::size_t CountReads(const char *text) {
  std::size_t reads = 0;
  grammar::ForEachNumber(text, [&reads](std::int32_t, const grammar::NumberRead &read) {
    reads += 1u + read.stars;
    return true;
  });
  return reads;
}

// A context: without the byte 0x04, which would end it there.
constexpr CheckResult CheckContext(const char *context) {
  CheckResult result{Problem::kNone, 0, ArgumentKind::kInt, '\0', grammar::Malformed::kNone, 0, 0, 0};
  for (std::size_t i = 0; context && context[i]; ++i) {
    if (context[i] == '\004') {
      result.problem = Problem::kContextSeparator;
      result.column = i + 1;
      break;
    }
  }
  return result;
}

// A text on its own: well formed and without %n (the whole check of a
// plural call's singular, and the first step of CheckArguments).
constexpr CheckResult CheckWellFormed(const char *text, std::size_t passed = 0) {
  CheckResult result{Problem::kNone, 0, ArgumentKind::kInt, '\0', grammar::Malformed::kNone, 0, 0, passed};
  if (!text) {
    result.problem = Problem::kNullText;
    return result;
  }
  std::int32_t first_count = 0;
  const char *bad =
      grammar::ForEachSpecifier(text, [&first_count](std::int32_t n, const grammar::Conversion &c) {
        if (grammar::IsCount(c.kind) && first_count == 0) first_count = n;
      });
  if (bad) {
    const grammar::Diagnosis diagnosis = grammar::DiagnoseSpecifier(text, bad);
    result.problem = Problem::kMalformed;
    result.malformed = diagnosis.reason;
    result.column = diagnosis.column;
  } else if (first_count != 0) {
    result.problem = Problem::kCountConversion;
    result.number = first_count;
  }
  return result;
}

// Checks the caller's argument types against `text` and, when they fit,
// fills `reads` (one per argument) with the kind each is read as; a star
// reads an int.
constexpr CheckResult CheckArguments(const char *text, const ArgumentType *types, std::size_t passed,
                                     ArgumentKind *reads) {
  CheckResult result = CheckWellFormed(text, passed);
  if (result.problem != Problem::kNone) return result;
  result.reads = CountReads(text);
  if (result.reads != passed) {
    result.problem = Problem::kArgumentCount;
    return result;
  }
  std::size_t i = 0;
  grammar::ForEachNumber(text, [&](std::int32_t n, const grammar::NumberRead &read) {
    result.number = n;
    result.kind = read.kind;
    result.character = read.character;
    for (int s = 0; s < read.stars; ++s, ++i) {
      if (!Accepts(ArgumentKind::kInt, types[i])) {
        result.problem = Problem::kWrongStarType;
        return false;
      }
      reads[i] = ArgumentKind::kInt;
    }
    if (!Accepts(read.kind, types[i])) {
      result.problem = Problem::kWrongType;
      return false;
    }
    reads[i++] = read.kind;
    return true;
  });
  return result;
}

// Reaching one of these functions while a literal text is checked stops the
// compilation: they are not constexpr, and their names and template
// arguments are the message the compiler shows.
template <std::int32_t ArgumentNumber, grammar::ArgumentKind Expected>
void argument_type_does_not_fit_the_kind();
template <std::int32_t ArgumentNumber> void argument_type_does_not_fit_the_kind_character_or_int();
template <std::int32_t ArgumentNumber> void star_argument_needs_int();
template <std::int32_t ArgumentNumber> void count_conversion_n_is_refused();
template <std::int32_t TextReads, std::int32_t CallPasses> void argument_count_differs_from_the_text();
template <std::int32_t AtByte, grammar::Malformed Reason> void malformed_specifier_in_the_text();
template <std::int32_t AtByte> void context_holds_the_byte_0x04();
void english_text_is_null();

// Numbers, columns and counts up to this are shown in the message; a larger
// one shows as -1.
inline constexpr std::int32_t kShownUpTo = 99;
inline constexpr std::size_t kShownCount = kShownUpTo + 2;
inline constexpr std::size_t kTypedKinds = static_cast<std::size_t>(ArgumentKind::kIntCount);

constexpr std::size_t Shown(std::size_t value) {
  return value <= static_cast<std::size_t>(kShownUpTo) ? value + 1 : 0;
}

using Report = void (*)();

// Tables of the reports, by kind and by shown value (-1 first).
template <class Values> struct Reports;
template <std::int32_t... I> struct Reports<std::integer_sequence<std::int32_t, I...>> {
  template <ArgumentKind Kind>
  static constexpr Report kWrongTypeOf[kShownCount] = {&argument_type_does_not_fit_the_kind<I - 1, Kind>...};
  template <std::int32_t Reads>
  static constexpr Report kCountOf[kShownCount] = {&argument_count_differs_from_the_text<Reads, I - 1>...};

  static constexpr const Report *kCount[kShownCount] = {kCountOf<I - 1>...};
  static constexpr Report kCharacter[kShownCount] = {
      &argument_type_does_not_fit_the_kind_character_or_int<I - 1>...};
  static constexpr Report kStar[kShownCount] = {&star_argument_needs_int<I - 1>...};
  static constexpr Report kCountConversion[kShownCount] = {&count_conversion_n_is_refused<I - 1>...};
  static constexpr Report kContextSeparator[kShownCount] = {&context_holds_the_byte_0x04<I - 1>...};
  template <grammar::Malformed Reason>
  static constexpr Report kMalformedOf[kShownCount] = {&malformed_specifier_in_the_text<I - 1, Reason>...};
};

using ShownReports = Reports<std::make_integer_sequence<std::int32_t, kShownCount>>;

template <class Kinds> struct KindReports;
template <std::uint8_t... K> struct KindReports<std::integer_sequence<std::uint8_t, K...>> {
  static constexpr const Report *kWrongType[kTypedKinds] = {ShownReports::kWrongTypeOf<ArgumentKind{K}>...};
};

using WrongTypeReports = KindReports<std::make_integer_sequence<std::uint8_t, kTypedKinds>>;

template <class Reasons> struct MalformedReports;
template <std::uint8_t... R> struct MalformedReports<std::integer_sequence<std::uint8_t, R...>> {
  static constexpr const Report *kMalformed[grammar::kMalformedReasons] = {
      ShownReports::kMalformedOf<grammar::Malformed{R}>...};
};

using ReasonReports = MalformedReports<std::make_integer_sequence<std::uint8_t, grammar::kMalformedReasons>>;

// The compiler shows the line of the report it reaches, with its comment.
constexpr void RejectAtCompileTime(const CheckResult &r) {
  const std::size_t n = Shown(static_cast<std::size_t>(r.number));
  const std::size_t kind = static_cast<std::size_t>(r.kind);
  const std::size_t why = static_cast<std::size_t>(r.malformed);
  switch (r.problem) {
    case Problem::kNone: return;
    case Problem::kNullText: return english_text_is_null();  // the English text is a null pointer
    case Problem::kContextSeparator:
      return ShownReports::kContextSeparator[Shown(r.column)]();  // 0x04 would end the context there
    case Problem::kMalformed:
      return ReasonReports::kMalformed[why][Shown(r.column)]();  // the English text is malformed
    case Problem::kCountConversion:
      return ShownReports::kCountConversion[n]();  // %n is refused: it writes through its argument
    case Problem::kArgumentCount:
      return ShownReports::kCount[Shown(r.reads)][Shown(r.passed)]();  // count of arguments
    case Problem::kWrongStarType:
      return ShownReports::kStar[n]();  // a star reads an int argument before its conversion's
    case Problem::kWrongType:
      if (r.kind == ArgumentKind::kInt && r.character == 'c') {
        return ShownReports::kCharacter[n]();  // this argument's type does not fit its kind
      }
      return WrongTypeReports::kWrongType[kind][n]();  // this argument's type does not fit its kind
  }
}

inline std::string Describe(const CheckResult &r, const char *text) {
  const std::string n = std::to_string(r.number);
  switch (r.problem) {
    case Problem::kNone: return {};
    case Problem::kNullText: return "quorvin: null English text";
    case Problem::kContextSeparator:
      return "quorvin: the context holds the byte 0x04 at byte " + std::to_string(r.column);
    case Problem::kMalformed:
      return "quorvin: malformed specifier at byte " + std::to_string(r.column) + " of \"" + text +
             "\": " + std::string(grammar::MalformedDescription(r.malformed));
    case Problem::kCountConversion: return "quorvin: argument " + n + ": %n is refused";
    case Problem::kArgumentCount:
      return "quorvin: the text reads " + std::to_string(r.reads) + " arguments, the call passes " +
             std::to_string(r.passed);
    case Problem::kWrongStarType: return "quorvin: argument " + n + ": its star needs an int";
    case Problem::kWrongType: {
      const std::string kind = r.character == 'c' && r.kind == ArgumentKind::kInt
                                   ? std::string("character or int")
                                   : std::string(grammar::KindName(r.kind));
      return "quorvin: argument " + n + " needs " + kind + ", not the type passed";
    }
  }
  return {};
}

// The caller's argument types, and what the text reads from each.
template <class... Args> struct Signature {
  static constexpr std::size_t kCount = sizeof...(Args);
  static constexpr ArgumentType kTypes[kCount + 1] = {TypeOf<Args>()..., ArgumentType{}};
  ArgumentKind reads[kCount + 1] = {};

  constexpr CheckResult Check(const char *text) { return CheckArguments(text, kTypes, kCount, reads); }
};

}  // namespace detail

namespace detail {

// Reads a format call's text while the compiler checks the call. A text that
// is not a constant expression (a const char * variable) stops the
// compilation here, and compilers name this function in their message: such
// a text is checked when the call runs, by passing quorvin::runtime(text).
template <class Text> constexpr const char *text_is_not_a_constant_pass_quorvin_runtime(const Text &text) {
  return text;
}

}  // namespace detail

namespace detail {

// The check of a call's text with its context: the context first, then the
// English text (after the first 0x04 of a literal key).
inline void RequireFits(const CheckResult &context, const CheckResult &english, const char *text) {
  if (context.problem != Problem::kNone) throw format_error(Describe(context, text));
  if (english.problem != Problem::kNone) throw format_error(Describe(english, text));
}

}  // namespace detail

// The English text of a format call, checked against the argument types,
// with its context if it has one.
template <class... Args> class basic_format_text {
 public:
  template <class Text>
  requires std::is_convertible_v<const Text &, const char *>
  consteval basic_format_text(const Text &text)
      : text_(detail::text_is_not_a_constant_pass_quorvin_runtime(text)) {
    const detail::CheckResult checked = signature_.Check(english());
    detail::RejectAtCompileTime(checked);
  }
  consteval basic_format_text(contextual_text text)
      : text_(detail::text_is_not_a_constant_pass_quorvin_runtime(text.english)), context_(text.context) {
    detail::RejectAtCompileTime(detail::CheckContext(context_));
    const detail::CheckResult checked = signature_.Check(english());
    detail::RejectAtCompileTime(checked);
  }
  basic_format_text(runtime_text text) : text_(text.text), context_(text.context) {
    detail::RequireFits(detail::CheckContext(context_), signature_.Check(english()), english());
  }

  // The text as given: the English text, or a literal key with its context.
  const char *get() const noexcept { return text_; }
  const char *context() const noexcept { return context_; }
  // The English text, which the arguments are checked against.
  constexpr const char *english() const noexcept { return detail::EnglishOfKey(text_); }
  detail::ArgumentKind read(std::size_t i) const noexcept { return signature_.reads[i]; }

 private:
  const char *text_;
  const char *context_ = nullptr;
  detail::Signature<Args...> signature_;
};

// Whether `english` accepts arguments of these types: the rule that a format
// call checks, as a predicate.
//   static_assert(quorvin::accepts<const char *, int>("%1:s has %2:d files"));
template <class... Args> constexpr bool accepts(const char *english) {
  detail::Signature<Args...> signature;
  return signature.Check(detail::EnglishOfKey(english)).problem == detail::Problem::kNone;
}

namespace detail {

inline int FormatV(const TranslationTable *table, char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  const int length = QuorvinFormatFromV(table, out, size, english, args);
  va_end(args);
  return length;
}

// The kinds of the text are values here, not types, so each argument goes to
// the variadic call as one of a few types, chosen at run time: int and long
// long for the integral kinds (each value converted to its kind's type
// first, then passed as the type of the same size), double, long double,
// and pointers. Each such choice doubles the code of one argument-type list.
using LongestInteger = long long;
static_assert(sizeof(long) == sizeof(int) || sizeof(long) == sizeof(LongestInteger));
static_assert(sizeof(std::size_t) == sizeof(int) || sizeof(std::size_t) == sizeof(LongestInteger));
static_assert(sizeof(std::intmax_t) == sizeof(LongestInteger));

template <class Passed, class T> Passed IntegerAs(const T &value, ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kLong: return static_cast<Passed>(static_cast<long>(value));
    case ArgumentKind::kLongLong: return static_cast<Passed>(static_cast<long long>(value));
    case ArgumentKind::kIntmax: return static_cast<Passed>(static_cast<std::intmax_t>(value));
    case ArgumentKind::kSize: return static_cast<Passed>(static_cast<std::size_t>(value));
    case ArgumentKind::kPtrdiff: return static_cast<Passed>(static_cast<std::ptrdiff_t>(value));
    case ArgumentKind::kWint: return static_cast<Passed>(+static_cast<std::wint_t>(value));
    default: return static_cast<Passed>(static_cast<int>(value));
  }
}

inline void *AsVoidPointer(const volatile void *pointer) { return const_cast<void *>(pointer); }

// Calls next(value) with `value` converted to what `kind` reads. Only the
// branches that the rule lets through are compiled for a type.
template <class Arg, class Next> int Pass(const Arg &value, ArgumentKind kind, Next &&next) {
  using T = std::remove_cvref_t<Arg>;
  constexpr ArgumentType type = TypeOf<Arg>();
  if constexpr (type.integral) {
    if constexpr (type.size <= sizeof(int)) {
      if (KindSize(kind) == sizeof(int)) return next(IntegerAs<int>(value, kind));
    }
    return next(IntegerAs<LongestInteger>(value, kind));
  } else if constexpr (type.floating) {
    if constexpr (type.double_at_most) {
      if (kind == ArgumentKind::kDouble) return next(static_cast<double>(value));
    }
    return next(static_cast<long double>(value));
  } else if constexpr (type.narrow_string || type.wide_string) {
    using Char = std::conditional_t<type.narrow_string, char, wchar_t>;
    if constexpr (std::is_pointer_v<T>) {
      if (kind == ArgumentKind::kPointer) return next(AsVoidPointer(value));
      // A null pointer is no text: the C library would read through it.
      if (!value) throw format_error("quorvin: a null pointer passed as a text");
      return next(static_cast<const Char *>(value));
    } else if constexpr (std::is_array_v<T>) {
      // An array without a NUL is copied, so that its text ends inside it.
      constexpr std::size_t kSize = std::extent_v<T>;
      if (std::char_traits<Char>::find(value, kSize, Char{})) return next(static_cast<const Char *>(value));
      const std::basic_string<Char> terminated(value, kSize);
      return next(terminated.c_str());
    } else if constexpr (std::is_same_v<T, std::basic_string<Char>>) {
      return next(value.c_str());
    } else {
      const std::basic_string<Char> terminated(value);
      return next(terminated.c_str());
    }
  } else if constexpr (type.object_pointer) {
    if constexpr (std::is_null_pointer_v<T>) {
      return next(static_cast<void *>(nullptr));
    } else {
      return next(AsVoidPointer(value));
    }
  } else {
    static_assert(type.object_pointer, "no kind accepts this argument type");
    return -1;
  }
}

template <std::size_t I, class Text, class Args, class Finish, class... Passed>
int PassFrom(const Text &text, const Args &args, Finish &finish, Passed... passed) {
  if constexpr (I == std::tuple_size_v<Args>) {
    return finish(passed...);
  } else {
    return Pass(std::get<I>(args), text.read(I),
                [&](auto value) { return PassFrom<I + 1>(text, args, finish, passed..., value); });
  }
}

// Measures the message with format_v(nullptr, 0, args), then formats it into
// `*message` from a copy of `args`: one variadic call for both, so that each
// choice of passed types costs one call site.
template <class FormatV> int FormatIntoString(std::string *message, FormatV format_v, va_list args) {
  va_list again;
  va_copy(again, args);
  int length = format_v(nullptr, 0, args);
  try {
    if (length >= 0) {
      message->resize(static_cast<std::size_t>(length));
      const int written = format_v(message->data(), message->size() + 1, again);
      if (written >= 0 && written < length) message->resize(static_cast<std::size_t>(written));
      length = written;
    }
  } catch (...) {  // the caller ends `args`
    va_end(again);
    throw;
  }
  va_end(again);
  return length;
}

inline int FormatToString(const TranslationTable *table, std::string *message, const char *english, ...) {
  va_list args;
  va_start(args, english);
  int length;
  try {
    length = FormatIntoString(
        message,
        [table, english](char *out, std::size_t size, va_list a) {
          return QuorvinFormatFromV(table, out, size, english, a);
        },
        args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return length;
}

inline std::size_t LengthOrThrow(int length, const char *english) {
  if (length < 0) throw format_error(std::string("quorvin: cannot format \"") + english + "\"");
  return static_cast<std::size_t>(length);
}

}  // namespace detail

namespace detail {

template <class... Args>
std::string FormatThrough(const TranslationTable *table, format_text<Args...> text, const Args &...args) {
  std::string message;
  const message_key key(text.context(), text.get());
  auto finish = [table, &message, &key](auto... passed) {
    return FormatToString(table, &message, key.get(), passed...);
  };
  LengthOrThrow(PassFrom<0>(text, std::forward_as_tuple(args...), finish), text.english());
  return message;
}

template <class... Args>
std::size_t FormatToThrough(const TranslationTable *table, std::span<char> buffer, format_text<Args...> text,
                            const Args &...args) {
  const message_key key(text.context(), text.get());
  auto finish = [table, buffer, &key](auto... passed) {
    return FormatV(table, buffer.empty() ? nullptr : buffer.data(), buffer.size(), key.get(), passed...);
  };
  return LengthOrThrow(PassFrom<0>(text, std::forward_as_tuple(args...), finish), text.english());
}

}  // namespace detail

template <class... Args> std::string format(format_text<Args...> text, const Args &...args) {
  return detail::FormatThrough<Args...>(Quorvin_Global_Object, text, args...);
}

template <class... Args>
std::size_t format_to(std::span<char> buffer, format_text<Args...> text, const Args &...args) {
  return detail::FormatToThrough<Args...>(Quorvin_Global_Object, buffer, text, args...);
}

namespace detail {

constexpr bool UsesNumber(const char *text, std::int32_t number) {
  bool uses = false;
  grammar::ForEachSpecifier(text, [&](std::int32_t n, const grammar::Conversion &) { uses |= n == number; });
  return uses;
}

// Why the singular does not fit the plural (each number it uses read as the
// plural reads it, with as many stars), or empty when it fits.
inline std::string WhySingularDoesNotFit(const char *singular, const char *plural) {
  std::string why;
  grammar::ForEachNumber(singular, [&](std::int32_t n, const grammar::NumberRead &read) {
    const grammar::NumberRead expected = grammar::ReadOfNumber(plural, n);
    if (!UsesNumber(plural, n)) {
      why = "the singular uses argument " + std::to_string(n) + ", which the plural does not";
    } else if (read.kind != expected.kind || read.stars != expected.stars) {
      why = "the singular reads argument " + std::to_string(n) + " as " +
            std::string(grammar::KindName(read.kind)) + ", the plural as " +
            std::string(grammar::KindName(expected.kind));
    }
    return why.empty();
  });
  return why;
}

inline void RequireSingularFits(const char *singular, const char *plural) {
  const std::string why = WhySingularDoesNotFit(singular, plural);
  if (!why.empty())
    throw format_error("quorvin: \"" + std::string(singular) + "\" does not fit \"" + plural + "\": " + why);
}

inline int FormatPluralV(const TranslationTable *table, char *out, std::size_t size, unsigned long n,
                         const char *english, const char *plural, ...) {
  va_list args;
  va_start(args, plural);
  const int length = QuorvinFormatPluralFromV(table, out, size, english, plural, n, args);
  va_end(args);
  return length;
}

inline int FormatPluralToString(const TranslationTable *table, std::string *message, unsigned long n,
                                const char *english, const char *plural, ...) {
  va_list args;
  va_start(args, plural);
  int length;
  try {
    length = FormatIntoString(
        message,
        [=](char *out, std::size_t size, va_list a) {
          return QuorvinFormatPluralFromV(table, out, size, english, plural, n, a);
        },
        args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return length;
}

}  // namespace detail

// The English singular of a plural format call, with its context if it has
// one: a literal is checked when the call compiles (well formed, no %n),
// quorvin::runtime(text) when it runs. Whether it fits the English plural
// is checked when the call runs.
class singular_text {
 public:
  template <class Text>
  requires std::is_convertible_v<const Text &, const char *>
  consteval singular_text(const Text &text)
      : text_(detail::text_is_not_a_constant_pass_quorvin_runtime(text)) {
    detail::RejectAtCompileTime(detail::CheckWellFormed(english()));
  }
  consteval singular_text(contextual_text text)
      : text_(detail::text_is_not_a_constant_pass_quorvin_runtime(text.english)), context_(text.context) {
    detail::RejectAtCompileTime(detail::CheckContext(context_));
    detail::RejectAtCompileTime(detail::CheckWellFormed(english()));
  }
  singular_text(runtime_text text) : text_(text.text), context_(text.context) {
    detail::RequireFits(detail::CheckContext(context_), detail::CheckWellFormed(english()), english());
  }

  const char *get() const noexcept { return text_; }
  const char *context() const noexcept { return context_; }
  constexpr const char *english() const noexcept { return detail::EnglishOfKey(text_); }

 private:
  const char *text_;
  const char *context_ = nullptr;
};

namespace detail {

template <class... Args>
std::string FormatPluralThrough(const TranslationTable *table, unsigned long n, singular_text english,
                                format_text<Args...> english_plural, const Args &...args) {
  RequireSingularFits(english.english(), english_plural.english());
  std::string message;
  const message_key key(english.context(), english.get());
  auto finish = [&](auto... passed) {
    return FormatPluralToString(table, &message, n, key.get(), english_plural.english(), passed...);
  };
  LengthOrThrow(PassFrom<0>(english_plural, std::forward_as_tuple(args...), finish), english_plural.english());
  return message;
}

template <class... Args>
std::size_t FormatPluralToThrough(const TranslationTable *table, std::span<char> buffer, unsigned long n,
                                  singular_text english, format_text<Args...> english_plural,
                                  const Args &...args) {
  RequireSingularFits(english.english(), english_plural.english());
  const message_key key(english.context(), english.get());
  auto finish = [&](auto... passed) {
    return FormatPluralV(table, buffer.empty() ? nullptr : buffer.data(), buffer.size(), n, key.get(),
                         english_plural.english(), passed...);
  };
  return LengthOrThrow(PassFrom<0>(english_plural, std::forward_as_tuple(args...), finish),
                       english_plural.english());
}

}  // namespace detail

// The form of a message that `n` selects, formatted through
// QuorvinFormatPluralV: the English plural decides the arguments (checked
// against them as format checks its text), the singular must fit it.
//   quorvin::format_plural(count, "%1:d file", "%1:d files", count)
// The key is the singular's (its context and English text); the English
// plural is passed as its English text alone.
template <class... Args>
std::string format_plural(unsigned long n, singular_text english, format_text<Args...> english_plural,
                          const Args &...args) {
  return detail::FormatPluralThrough<Args...>(Quorvin_Global_Object, n, english, english_plural, args...);
}

template <class... Args>
std::size_t format_plural_to(std::span<char> buffer, unsigned long n, singular_text english,
                             format_text<Args...> english_plural, const Args &...args) {
  return detail::FormatPluralToThrough<Args...>(Quorvin_Global_Object, buffer, n, english, english_plural,
                                                args...);
}

// quorvin::table's formatting, through the table it holds.
template <class... Args> std::string table::format(format_text<Args...> text, const Args &...args) const {
  return detail::FormatThrough<Args...>(table_, text, args...);
}

template <class... Args>
std::size_t table::format_to(std::span<char> buffer, format_text<Args...> text, const Args &...args) const {
  return detail::FormatToThrough<Args...>(table_, buffer, text, args...);
}

template <class... Args>
std::string table::format_plural(unsigned long n, singular_text english, format_text<Args...> english_plural,
                                 const Args &...args) const {
  return detail::FormatPluralThrough<Args...>(table_, n, english, english_plural, args...);
}

template <class... Args>
std::size_t table::format_plural_to(std::span<char> buffer, unsigned long n, singular_text english,
                                    format_text<Args...> english_plural, const Args &...args) const {
  return detail::FormatPluralToThrough<Args...>(table_, buffer, n, english, english_plural, args...);
}

# if defined(__cpp_lib_shared_mutex)

namespace detail {

#  if defined(PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP)
// glibc's reader-writer lock, and std::shared_mutex, which is made of it
// there, let readers in while a writer waits: threads that format without
// pause would keep a switch waiting for ever. This one prefers the writer
// (and so, like the recipe's, may not be taken again by a thread that holds
// it).
class language_lock {
 public:
  language_lock() = default;
  language_lock(const language_lock &) = delete;
  language_lock &operator=(const language_lock &) = delete;
  ~language_lock() { pthread_rwlock_destroy(&lock_); }

  void lock() { pthread_rwlock_wrlock(&lock_); }
  void unlock() { pthread_rwlock_unlock(&lock_); }
  void lock_shared() {
    while (pthread_rwlock_rdlock(&lock_) == EAGAIN) {  // as many readers as it counts
    }
  }
  void unlock_shared() { pthread_rwlock_unlock(&lock_); }

 private:
  pthread_rwlock_t lock_ = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
};
#  else
// Elsewhere std::shared_mutex: an SRWLOCK with MSVC, which is fair, and
// winpthreads' lock with mingw-w64, which lets switches through too (the
// language-switch tests run it under Wine).
using language_lock = std::shared_mutex;
#  endif

}  // namespace detail

// A current language that threads format through while it changes: readers
// share the lock, a switch holds it alone only to swap two tables, and no
// table is loaded or destroyed under the lock. It formats through its own
// table and leaves Quorvin_Global_Object alone.
class language {
 public:
  language() = default;
  language(const language &) = delete;
  language &operator=(const language &) = delete;
  // No thread may use the language any more.
  ~language() = default;

  // Loads `path` (QuorvinCreate: null loads "lang.txt") and switches to it;
  // false, with the current language kept, when the load fails.
  bool switch_to(const char *path) { return switch_to(table::load(path)); }
  bool switch_to(const std::string &path) { return switch_to(path.c_str()); }
  bool switch_to(table next) {
    if (!next) return false;
    {
      const std::lock_guard<detail::language_lock> exclusive(mutex_);
      std::swap(current_, next);
    }
    return true;  // `next`, now the previous table, is destroyed unlocked
  }

  template <class... Args> std::string format(format_text<Args...> text, const Args &...args) const {
    const std::shared_lock<detail::language_lock> shared(mutex_);
    return current_.format<Args...>(text, args...);
  }

  template <class... Args>
  std::size_t format_to(std::span<char> buffer, format_text<Args...> text, const Args &...args) const {
    const std::shared_lock<detail::language_lock> shared(mutex_);
    return current_.format_to<Args...>(buffer, text, args...);
  }

  template <class... Args>
  std::string format_plural(unsigned long n, singular_text english, format_text<Args...> english_plural,
                            const Args &...args) const {
    const std::shared_lock<detail::language_lock> shared(mutex_);
    return current_.format_plural<Args...>(n, english, english_plural, args...);
  }

  // The form of `english` that n selects in the current language, copied
  // while the table cannot go (QuorvinFindPlural); null texts give "".
  std::string find_plural(const char *english, const char *english_plural, unsigned long n) const {
    return find_plural(contextual_text{nullptr, english}, english_plural, n);
  }
  std::string find_plural(contextual_text english, const char *english_plural, unsigned long n) const {
    const std::shared_lock<detail::language_lock> shared(mutex_);
    const char *form = current_.find_plural(english, english_plural, n);
    return form ? form : "";
  }

  // The translation of `english` in the current language, or `english`
  // itself, copied while the table cannot go; a null `english` gives "".
  std::string find(const char *english) const { return find(contextual_text{nullptr, english}); }
  std::string find(const std::string &english) const { return find(english.c_str()); }
  std::string find(contextual_text english) const {
    if (!english.english) return {};
    const std::shared_lock<detail::language_lock> shared(mutex_);
    return current_.find(english);
  }

 private:
  mutable detail::language_lock mutex_;
  table current_;
};

# endif  // __cpp_lib_shared_mutex

}  // namespace quorvin

#endif  // C++20
#endif  // QUORVIN_HPP
