// Arbitrary bytes as a translation file: the table must be the one the
// reference reading gives, sorted by unsigned bytes with each key (English
// text, or context and English text) once, with the reference's code page,
// every stored key must be found again, a key the table lacks must answer
// the caller's own text after its context, every pair's plural forms must be
// the ones the reference gives, selected by the file's rule, and the same
// bytes loaded from memory must give the same table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "plural/evaluate.h"
#include "plural/rule.h"
#include "quorvin.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"

namespace {

using quorvin::fuzzing::Check;

// What QuorvinFindPlural must give for `n`, from the reference pair.
std::string ExpectedForm(const quorvin::testing::ReferencePair &pair, const quorvin::PluralRule &rule,
                         unsigned long n, const std::string &caller_plural) {
  if (pair.untranslated) {
    if (n == 1) return pair.forms[0];
    return pair.english_plural && pair.forms.size() >= 2 ? pair.forms[1] : caller_plural;
  }
  return pair.forms[quorvin::SelectPluralForm(rule, n, static_cast<std::uint32_t>(pair.forms.size()))];
}

void CheckPluralForms(const TranslationTable *table, const quorvin::testing::ReferenceTable &reference) {
  quorvin::PluralRule rule = quorvin::DefaultPluralRule();
  if (reference.rule_read && reference.rule) {
    (void)quorvin::ParsePluralForms(reference.rule->data(), reference.rule->size(), rule);
  }
  const std::string caller_plural = "\x01 the caller's plural";
  for (const auto &pair : reference.pairs) {
    for (unsigned long n : {0ul, 1ul, 2ul, 3ul, 5ul, 11ul, 21ul, 101ul, 1000000ul}) {
      const char *got = QuorvinFindPlural(table, pair.english.c_str(), caller_plural.c_str(), n);
      Check(got == ExpectedForm(pair, rule, n, caller_plural), "a plural form is the reference's");
    }
  }
  quorvin::ReleasePluralRule(rule);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace quorvin::testing;
  TranslationTable *table = QuorvinCreate(quorvin::fuzzing::InMemoryFile(data, size));
  Check(table != nullptr, "a readable file gives a table");
  const std::string file(reinterpret_cast<const char *>(data), size);
  Pairs pairs = TablePairs(table);
  const ReferenceTable reference = ReferencePluralLoad(file);
  Pairs expected;
  for (const ReferencePair &pair : reference.pairs) expected.emplace_back(pair.english, pair.forms[0]);
  Check(pairs == expected, "the table is the reference table");
  const char *charset = QuorvinCharset(table);
  Check(reference.charset ? charset && *reference.charset == charset : !charset,
        "the code page is the reference's");
  for (std::size_t i = 1; i < pairs.size(); ++i) Check(pairs[i - 1].first < pairs[i].first, "sorted, unique");
  std::set<std::string> keys;
  for (const auto &pair : pairs) keys.insert(pair.first);
  for (const auto &[english, translated] : pairs) {
    Check(QuorvinFind(table, english.c_str()) == translated, "a stored text is found");
    std::string longer = english + "\x01";
    if (!keys.count(longer)) {
      // The caller's own text, after the key's context.
      const std::size_t context = longer.find('\x04');
      const char *own = longer.c_str() + (context == std::string::npos ? 0 : context + 1);
      Check(QuorvinFind(table, longer.c_str()) == own, "a missing text answers itself, after its context");
    }
  }
  CheckPluralForms(table, reference);
  Check(MemoryTableContents(file) == TableContents(table), "the bytes in memory give the file's table");
  QuorvinDestroy(table);
  return 0;
}
