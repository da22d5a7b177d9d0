// The shared grammar header evaluated at compile time, and the library's own
// parse of the same texts at run time, agree: the same texts are malformed,
// at the same '%', which the diagnosis names with a reason, and each number
// is read as the same kind after the same stars.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "format/parse.h"
#include "quorvin_grammar.hpp"

namespace quorvin::testing {
namespace {

struct Read {
  std::int32_t number;
  grammar::ArgumentKind kind;
  int stars;
  bool operator==(const Read &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Read &r) {
  return os << '%' << r.number << ' ' << grammar::KindName(r.kind) << " after " << r.stars << " stars";
}

constexpr std::size_t kMaxReads = 8;

// What the header makes of a text; constexpr, so that it is evaluated by the
// compiler for the table below.
struct HeaderView {
  bool malformed = false;
  grammar::Diagnosis diagnosis = {};
  std::size_t count = 0;
  Read reads[kMaxReads] = {};
};

constexpr HeaderView ViewOf(const char *text) {
  HeaderView view;
  view.malformed =
      grammar::ForEachSpecifier(text, [](std::int32_t, const grammar::Conversion &) {}) != nullptr;
  view.diagnosis = grammar::DiagnoseText(text);
  if (view.malformed) return view;
  grammar::ForEachNumber(text, [&view](std::int32_t n, const grammar::NumberRead &r) {
    view.reads[view.count++] = {n, r.kind, r.stars};
    return view.count < kMaxReads;
  });
  return view;
}

std::vector<Read> Reads(const HeaderView &view) { return {view.reads, view.reads + view.count}; }

// The library's parse: nullopt-like `malformed`, else its conversions.
struct LibraryView {
  bool malformed;
  std::size_t column;  // of the '%' that fails, from 1; 0 when none does
  std::vector<Read> reads;
};

LibraryView LibraryViewOf(const char *text) {
  ParsedText parsed;
  const ParseStatus status = ParseText(text, parsed);
  EXPECT_NE(status, ParseStatus::kOutOfMemory);
  LibraryView view{status != ParseStatus::kParsed, 0, {}};
  if (view.malformed) {
    view.column = static_cast<std::size_t>(parsed.malformed - text) + 1;
    return view;
  }
  for (const NumberedConversion &c : parsed.conversions) {
    view.reads.push_back({c.number, c.conversion.kind, c.conversion.stars});
  }
  return view;
}

constexpr const char *kTexts[] = {
    "plain",
    "100%% %1:s",
    "%1:s%2:d",
    "%2:d %1:s %2:x",
    "%1:s %1:ld",
    "%3:s %1:d",
    "%1:*.*f %2:-*s",
    "%1:I64x %2:I32d",
    "%1:zu%2:td%3:jd",
    "%1:lc%2:C%3:S%4:ls",
    "%1:Lg %2:lf",
    "%1:p %2:hhn",
    "% +7 junk:hd",
    "%2147483647:d",
    "%1:08.65535e",
    "%d",
    "50%",
    "%0:d",
    "%-1:d",
    "%2147483648:d",
    "%1 no colon",
    "%1:",
    "%1:q",
    "%1:hhhd",
    "%1:65536d",
    "%1:**d",
    "%1:.*.*d",
    "%1:ls%",
    "%%%",
    "%1::d",
};

constexpr auto kViews = [] {
  std::array<HeaderView, std::size(kTexts)> views{};
  for (std::size_t i = 0; i < views.size(); ++i) views[i] = ViewOf(kTexts[i]);
  return views;
}();
static_assert(!kViews[3].malformed && kViews[3].count == 2 && kViews[3].reads[1].number == 2);
static_assert(kViews[16].diagnosis.reason == grammar::Malformed::kPercentAtEnd &&
              kViews[16].diagnosis.column == 3);

// The diagnosis says malformed exactly when the text is, at the library's '%'.
void ExpectSameDiagnosis(const HeaderView &header, const LibraryView &library, const std::string &text) {
  EXPECT_EQ(header.diagnosis.reason != grammar::Malformed::kNone, library.malformed) << text;
  EXPECT_EQ(header.diagnosis.column, library.column) << text;
}

TEST(GrammarAgreement, CompileTimeViewsMatchTheLibrarysParse) {
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    const LibraryView library = LibraryViewOf(kTexts[i]);
    EXPECT_EQ(kViews[i].malformed, library.malformed) << kTexts[i];
    ExpectSameDiagnosis(kViews[i], library, kTexts[i]);
    if (!library.malformed) {
      EXPECT_EQ(Reads(kViews[i]), library.reads) << kTexts[i];
    }
  }
}

// Texts drawn from the bytes that matter to the grammar.
TEST(GrammarAgreement, HoldsOnRandomTexts) {
  const std::string alphabet = "%%%:::1209*.-+ #lhLIjztqdsScCfpn6345x";
  std::mt19937 random(20261222);
  for (int round = 0; round < 50000; ++round) {
    std::string text(random() % 12, ' ');
    for (char &c : text) c = alphabet[random() % alphabet.size()];
    const LibraryView library = LibraryViewOf(text.c_str());
    const HeaderView header = ViewOf(text.c_str());
    ASSERT_EQ(header.malformed, library.malformed) << text;
    ExpectSameDiagnosis(header, library, text);
    if (!library.malformed && library.reads.size() <= kMaxReads) {
      ASSERT_EQ(Reads(header), library.reads) << text;
    }
  }
}

}  // namespace
}  // namespace quorvin::testing
