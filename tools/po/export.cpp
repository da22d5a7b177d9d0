#include "po/export.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "check/pair_checks.h"
#include "check/plural_checks.h"
#include "po/comment_lines.h"
#include "po/export_header.h"
#include "po/export_rule.h"
#include "po/libgettextpo.h"
#include "support/diagnostic.h"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

// gettext's own check of a message, as msgfmt makes it; the first
// problem, or empty.
std::string Problem(po_message_t message, po_message_iterator_t at) {
  PoProblems problems;
  po_message_check_all(message, at, CollectInto(problems));
  return problems.errors.empty() ? "" : problems.errors.front();
}

// The texts of one message as the PO file gets them: its context, the
// English text, its plural for a plural message, and the translation or its
// forms.
struct MessageTexts {
  std::optional<std::string> context;
  std::string english;
  std::optional<std::string> english_plural;
  std::vector<std::string> forms;  // one for a message without plural forms
};

void SetTexts(po_message_t message, const MessageTexts &texts) {
  if (texts.context) po_message_set_msgctxt(message, texts.context->c_str());
  po_message_set_msgid(message, texts.english.c_str());
  if (!texts.english_plural) {
    po_message_set_msgstr(message, texts.forms[0].c_str());
    return;
  }
  po_message_set_msgid_plural(message, texts.english_plural->c_str());
  for (std::size_t k = 0; k < texts.forms.size(); ++k) {
    po_message_set_msgstr_plural(message, static_cast<int>(k), texts.forms[k].c_str());
  }
}

// The comment lines that the message gets from the translation file's
// comments and its own texts.
void SetComments(po_message_t message, const std::string &path, const ScannedPair &pair,
                 const EntryComments &kept, const std::vector<std::string> &exact) {
  std::string translator, extracted;
  for (const std::string &t : kept.translator) translator += t + "\n";
  for (std::size_t k = 0; k < exact.size(); ++k) {
    if (exact[k].empty()) continue;
    translator +=
        std::string(kExactPrefix) + (k ? "[" + std::to_string(k) + "]" : "") + ": " + exact[k] + "\n";
  }
  for (const std::string &e : kept.extracted) {
    if (!e.starts_with(kPlaceholderPrefix)) extracted += e + "\n";
  }
  if (const std::string placeholders = PlaceholderComment(pair.english_text); !placeholders.empty()) {
    extracted += placeholders + "\n";
  }
  po_message_set_comments(message, translator.c_str());
  po_message_set_extracted_comments(message, extracted.c_str());
  if (kept.references.empty())
    po_message_add_filepos(message, path.c_str(), static_cast<std::size_t>(pair.english_line));
  for (const std::string &r : kept.references) {
    const std::size_t colon = r.rfind(':');
    const bool numbered = colon != std::string::npos && colon + 1 < r.size() &&
                          r.find_first_not_of("0123456789", colon + 1) == std::string::npos;
    po_message_add_filepos(message, (numbered ? r.substr(0, colon) : r).c_str(),
                           numbered ? std::stoul(r.substr(colon + 1)) : static_cast<std::size_t>(-1));
  }
  if (kept.prev_msgctxt) po_message_set_prev_msgctxt(message, kept.prev_msgctxt->c_str());
  if (kept.prev_msgid) po_message_set_prev_msgid(message, kept.prev_msgid->c_str());
  if (kept.prev_msgid_plural) po_message_set_prev_msgid_plural(message, kept.prev_msgid_plural->c_str());
}

// The flags that the translation file kept: the format flags, and a range.
void SetFlags(po_message_t message, const std::vector<std::string> &flags, bool on) {
  for (const std::string &flag : flags) {
    int min = 0, max = 0;
    if (std::sscanf(flag.c_str(), "range: %d..%d", &min, &max) == 2) {
      if (on) po_message_set_range(message, min, max);
    } else if (flag.ends_with("-format") && !flag.starts_with("no-")) {
      po_message_set_format(message, flag.c_str(), on ? 1 : 0);
    }
  }
}

// The message's texts as they stand, each form with the line feeds that
// gettext requires of it (the forms that differ kept exactly in a comment),
// with the translation file's comments and flags. A translation that
// gettext does not accept even so (its format flags taken away) is left
// out, kept in a comment; the problem is returned.
std::string SetMessage(po_message_t message, po_message_iterator_t at, const std::string &path,
                       const ScannedPair &pair, MessageTexts texts, const EntryComments &kept) {
  std::vector<std::string> exact;
  for (std::size_t k = 0; k < texts.forms.size(); ++k) {
    const std::string agreeing = AgreeingLineFeeds(texts.forms[k], texts.english);
    if (agreeing == texts.forms[k]) continue;
    exact.resize(texts.forms.size());
    exact[k] = EscapeForFile(texts.forms[k]);
    texts.forms[k] = agreeing;
  }
  SetTexts(message, texts);
  SetComments(message, path, pair, kept, exact);
  SetFlags(message, kept.flags, true);
  // With its line feeds agreeing, a message without format flags or plural
  // forms passes gettext's checks: they are costly (each evaluates the
  // header's plural rule), so only the others are checked.
  if (kept.flags.empty() && !texts.english_plural) return "";
  std::string problem = Problem(message, at);
  if (problem.empty()) return "";
  SetFlags(message, kept.flags, false);
  if (Problem(message, at).empty()) return "";
  std::string kept_text;
  for (const std::string &form : texts.forms)
    kept_text += (kept_text.empty() ? "" : " | ") + Quote(form, 200);
  for (std::string &form : texts.forms) form.clear();
  SetTexts(message, texts);
  std::string comments = po_message_comments(message);
  po_message_set_comments(message, (comments +
                                    "quorvin: translation left out, as gettext does not accept "
                                    "it: " +
                                    kept_text + "\n")
                                       .c_str());
  return problem;
}

// The pair's texts for the PO file: a plural message gets exactly nplurals
// forms (empty ones added, further ones left out, both reported) and its
// English text as its plural when the file gives it none. `dropped`: forms
// were left out.
MessageTexts PairTexts(const std::string &path, const ScannedPair &pair, std::uint32_t nplurals,
                       bool &dropped) {
  MessageTexts texts{
      pair.context, pair.english_text, std::nullopt, {pair.empty_block ? std::string() : pair.raw}};
  dropped = false;
  if (!IsPluralPair(pair)) return texts;
  texts.english_plural = pair.english_plural_line ? pair.english_plural : pair.english_text;
  if (!pair.english_plural_line) {
    Warn(path, pair.english_line,
         "English text " + QuotedMessage(pair) +
             " has no English plural: its msgid_plural is the English text");
  }
  for (std::size_t k = 0; k < pair.raw_plural_forms.size(); ++k) {
    const bool empty = k < pair.empty_plural_blocks.size() && pair.empty_plural_blocks[k];
    texts.forms.push_back(empty ? std::string() : pair.raw_plural_forms[k]);
  }
  if (pair.untranslated) {
    texts.forms.assign(nplurals, std::string());
    return texts;
  }
  const std::size_t forms = texts.forms.size();
  if (forms < nplurals) {
    Warn(path, pair.translated_line,
         "translation of " + QuotedMessage(pair) + " has " + std::to_string(forms) +
             (forms == 1 ? " form" : " forms") + ", the plural rule " + std::to_string(nplurals) +
             ": msgstr[" + std::to_string(forms) +
             (forms + 1 < nplurals ? "] to msgstr[" + std::to_string(nplurals - 1) + "] are" : "] is") +
             " written empty");
  } else if (forms > nplurals) {
    const std::size_t line_index = nplurals - 1;  // forms 1, 2, ... have lines 0, 1, ...
    Warn(path, line_index < pair.plural_lines.size() ? pair.plural_lines[line_index] : pair.translated_line,
         "translation of " + QuotedMessage(pair) + " has " + std::to_string(forms) +
             " forms, the plural rule " + std::to_string(nplurals) + ": form " + std::to_string(nplurals) +
             " and later are not exported");
    dropped = true;
  }
  texts.forms.resize(nplurals);
  return texts;
}

// The pair's texts as the file has them, or, for a pair whose translated
// blocks are all empty, the fuzzy proposal kept beside it (as many forms as
// the message has). `fuzzy`: the proposal was taken.
MessageTexts WithProposal(const ScannedPair &pair, MessageTexts texts, const EntryComments &kept,
                          bool &fuzzy) {
  const bool empty = IsPluralPair(pair) ? std::all_of(texts.forms.begin(), texts.forms.end(),
                                                      [](const std::string &f) { return f.empty(); })
                                        : pair.empty_block;
  fuzzy = empty && !kept.fuzzy.empty();
  if (!fuzzy) return texts;
  for (std::size_t k = 0; k < texts.forms.size(); ++k)
    texts.forms[k] = k < kept.fuzzy.size() ? kept.fuzzy[k] : "";
  return texts;
}

// The pairs that lookups return; the count of translations left out.
int AddPairs(po_message_iterator_t at, const std::string &path, const Scan &scan,
             const FileComments &comments, const std::vector<std::size_t> &winners, std::uint32_t nplurals) {
  int left_out = 0;
  for (std::size_t w : winners) {
    const ScannedPair &pair = scan.pairs[w];
    if (pair.english_text.empty()) {  // the msgid of a PO file's header, with a context or without
      Warn(path, pair.english_line, "the empty English text is not exported");
      continue;
    }
    const EntryComments kept = comments.Entry(pair.english_line);
    po_message_t message = po_message_create();
    bool dropped = false, fuzzy = false;
    const MessageTexts texts = WithProposal(pair, PairTexts(path, pair, nplurals, dropped), kept, fuzzy);
    if (dropped) ++left_out;
    const std::string problem = SetMessage(message, at, path, pair, texts, kept);
    if (!problem.empty()) {
      Warn(path, pair.translated_line,
           "translation " + Quote(pair.raw) + " left out (kept in a comment): " + problem);
      ++left_out;
    }
    if (fuzzy) po_message_set_fuzzy(message, 1);
    po_message_insert(at, message);
  }
  return left_out;
}

// The messages that the application dropped, kept in the file's comments.
void AddObsolete(po_message_iterator_t at, const FileComments &comments) {
  for (const ObsoleteEntry &entry : comments.obsolete) {
    po_message_t message = po_message_create();
    if (entry.context) po_message_set_msgctxt(message, entry.context->c_str());
    po_message_set_msgid(message, entry.english.c_str());
    std::string translator;
    for (const std::string &t : entry.translator) translator += t + "\n";
    po_message_set_comments(message, translator.c_str());
    if (entry.english_plural) {
      po_message_set_msgid_plural(message, entry.english_plural->c_str());
      for (std::size_t k = 0; k < entry.forms.size(); ++k) {
        po_message_set_msgstr_plural(message, static_cast<int>(k), entry.forms[k].c_str());
      }
    } else {
      po_message_set_msgstr(message, entry.forms.empty() ? "" : entry.forms[0].c_str());
    }
    po_message_set_obsolete(message, 1);
    po_message_insert(at, message);
  }
}

void ReportLeftOut(const std::string &path, const Scan &scan, const Winners &winners) {
  Diagnostics duplicates;
  CheckDuplicates(scan.pairs, winners, duplicates);
  SortByLine(duplicates);
  for (Diagnostic &d : duplicates) {
    d.text = "not exported: " + d.text;
    Print(stderr, path, d);
  }
  if (scan.options && !Quiet()) {
    const std::string words = OptionWords(scan.options);
    std::fprintf(stderr,
                 "%s: warning: the options in force (%s) are not exported; msgstr holds the "
                 "translations before pseudo-translation (import-po --options '%s' adds them)\n",
                 path.c_str(), words.c_str(), words.c_str());
  }
}

}  // namespace

po_file_t ExportPoFile(const std::string &path, const std::string &file, const Scan &scan,
                       const TranslationTable &table, const ExportSettings &settings, int &left_out) {
  const Winners winners = WinningPairs(scan.pairs, table);
  ReportLeftOut(path, scan, winners);
  po_file_t po = po_file_create();
  po_message_iterator_t at = po_message_iterator(po, nullptr);
  const PoRule rule = TableRule(path, scan);
  const FileComments comments = ReadComments(file).value_or(FileComments());
  po_message_t header = po_message_create();
  po_message_set_msgid(header, "");
  const HeaderValues values{std::filesystem::path(path).filename().string(), settings.language,
                            settings.charset};
  SetHeader(header, comments, values, rule.check_text, rule.as_written);
  po_message_insert(at, header);
  left_out = AddPairs(at, path, scan, comments, winners.pairs, rule.nplurals);
  AddObsolete(at, comments);
  po_message_iterator_free(at);
  if (rule.check_text != rule.text) SetHeader(header, comments, values, rule.text, rule.as_written);
  return po;
}

}  // namespace quorvin::tool
