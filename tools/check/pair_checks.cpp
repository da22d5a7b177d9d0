/*
 * Finds which pair a lookup really answers with, and reports pairs that are repeated, malformed or
 * unfit for their English text. WinningPairs asks the loaded table and records a winner for every
 * pair; CheckDuplicates needs that result to name the line that prevails. CheckMessages does not
 * use winners: it passes each pair it is given through ChooseText, the library's own choice, and
 * words the outcome with the helpers of explanations.h.
 */
#include "check/pair_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "check/explanations.h"
#include "library/library.h"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

// The last of `candidates` whose translation is the table's.
std::size_t Winner(const std::vector<ScannedPair> &pairs, const std::vector<std::size_t> &candidates,
                   const TranslationTable &table) {
  const ScannedPair &first = pairs[candidates.front()];
  // The pointer itself is tested next, not the characters. If `english` has 9 bytes and its text
  // is the last 4, a missing key gives back the address of byte 5 of this very string.
  const char *found = QuorvinFind(&table, first.english.c_str());
  // The table lacks the key: the answer is the caller's text, after the context.
  if (found == first.english.c_str() + (first.english.size() - first.english_text.size()))
    return candidates.back();
  // Compares contents from the back, so among duplicates with the same translation the last one
  // wins.
  for (auto i = candidates.rbegin(); i != candidates.rend(); ++i) {
    if (pairs[*i].translated == found) return *i;
  }
  // No candidate matches what the table holds; the last one is taken so that every text still has
  // a winner.
  return candidates.back();
}

void CheckEnglish(const ScannedPair &pair, const ParsedText &own, Diagnostics &out) {
  out.push_back({pair.english_line, Severity::kWarning,
                 "English text " + QuotedMessage(pair) + " is not a message QuorvinFormat can use: " +
                     WhyMalformed(pair.english_text.c_str(), own) +
                     "; it fails (-1) on it, which matters only if the text is formatted",
                 "malformed English text"});
}

std::string TranslationName(const ScannedPair &pair) {
  // `translated` differs from `raw` when the text was altered after it was read, and the finding
  // then quotes the altered text.
  return pair.translated == pair.raw ? "translation" : "pseudo-translation";
}

void CheckTranslation(const ScannedPair &pair, const TextChoice &choice, const ParsedText &own,
                      const ParsedText &translation, Diagnostics &out) {
  if (choice.translation_status == ParseStatus::kMalformed) {
    // An English text with no '%' may be one that is only looked up.
    const bool formatted =
        choice.english_status == ParseStatus::kParsed && pair.english_text.find('%') != std::string::npos;
    // "100%" as the translation of "Hello" is only a warning, as "Hello" may never be formatted.
    // As the translation of "%1:d files" it is an error.
    out.push_back({pair.translated_line, formatted ? Severity::kError : Severity::kWarning,
                   TranslationName(pair) + " " + Quote(pair.translated) + " of " + QuotedMessage(pair) +
                       " is malformed: " + WhyMalformed(pair.translated.c_str(), translation) +
                       "; QuorvinFormat fails (-1) on it",
                   "malformed translation"});
  } else if (choice.fit.mismatch != Mismatch::kNone) {
    out.push_back({pair.translated_line, Severity::kError,
                   TranslationName(pair) + " " + Quote(pair.translated) + " does not fit its English text " +
                       QuotedMessage(pair) + ": " + WhyIncompatible(own, translation, choice.fit) +
                       "; QuorvinFormat shows the English text instead",
                   "translation does not fit"});
  }
}

}  // namespace

Winners WinningPairs(const std::vector<ScannedPair> &pairs, const TranslationTable &table) {
  // The keys are views of the strings in `pairs`, which must stay unchanged while the map is in
  // use.
  std::map<std::string_view, std::vector<std::size_t>> by_english;
  for (std::size_t i = 0; i < pairs.size(); ++i) by_english[pairs[i].english].push_back(i);
  Winners winners;
  winners.winner_of.resize(pairs.size());
  for (const auto &[english, candidates] : by_english) {
    const std::size_t winner = Winner(pairs, candidates, table);
    winners.pairs.push_back(winner);
    for (std::size_t i : candidates) winners.winner_of[i] = winner;
  }
  // The map yields the winners in order of English text; sorting the indices puts them back in
  // file order.
  std::sort(winners.pairs.begin(), winners.pairs.end());
  return winners;
}

void CheckDuplicates(const std::vector<ScannedPair> &pairs, const Winners &winners, Diagnostics &out) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::size_t w = winners.winner_of[i];
    // A pair that wins its own text is skipped, so a text given three times yields two warnings.
    if (w == i) continue;
    out.push_back({pairs[i].english_line, Severity::kWarning,
                   "English text " + QuotedMessage(pairs[i]) + " is given again at line " +
                       std::to_string(pairs[w].english_line) +
                       ": lookups return the translation given there, not this one",
                   "English text given again"});
  }
}

void CheckMessages(const std::vector<ScannedPair> &pairs, Diagnostics &out) {
  // Keyed by the text without its context, so the same malformed text under two contexts is
  // reported once.
  std::set<std::string> reported;  // English texts already found malformed
  for (const ScannedPair &pair : pairs) {
    // Declared anew for each pair; ChooseText fills them, and the checks below read the parse
    // details from them.
    ParsedText own, translation;
    // QuorvinFormat reads the English text after the context.
    const TextChoice choice =
        ChooseText(pair.english_text.c_str(), pair.translated.c_str(), own, translation);
    if (choice.english_status == ParseStatus::kMalformed && reported.insert(pair.english_text).second) {
      CheckEnglish(pair, own, out);
    }
    // Runs even when the English text was reported before, since each pair has a translation of
    // its own to judge.
    CheckTranslation(pair, choice, own, translation, out);
  }
}

}  // namespace quorvin::tool
