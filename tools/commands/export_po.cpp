// quorvin export-po: a translation file as a PO file, for the editors,
// translation memories and merge tools of the gettext world.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "check/pair_checks.h"
#include "check/plural_checks.h"
#include "commands/commands.h"
#include "host/table_view.h"
#include "po/comment_lines.h"
#include "po/libgettextpo.h"
#include "po/write_po.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/diagnostic.h"
#include "support/escape.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/output_file.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin export-po [--charset NAME] [--language LL] [-o FILE.po] FILE

Writes the pairs of the translation file FILE as a PO file: the English text
as msgid, byte for byte as the application has it (so that msgmerge and
translation memories match it), the translation as the file gives it (before
any pseudo-translation; empty for an empty translated block) as msgstr. Of
the pairs that give one English text, only the one that lookups return is
written; the others are reported. A message with placeholders gets the
extracted comment "placeholders: %1:s %2:d".

What import-po kept in comment lines comes back: the header's fields (with
this charset and the table's plural rule), translator and extracted
comments, references (else the line of the English block), flags, fuzzy
proposals (as a fuzzy message, while the translated blocks are empty) and
the messages that the application dropped (as obsolete messages).

A plural message (a pair with plural forms or an English plural) gets its
English plural as msgid_plural (the English text where the file gives none,
reported) and its forms as msgstr[0], msgstr[1], ...: exactly as many as
the plural rule's nplurals, so that msgfmt --check accepts the file. A pair
with fewer forms gets empty ones, and the forms of a pair with more are left
out; both are reported. An empty block gives an empty form. The header's
Plural-Forms is the table's rule, written "nplurals=N; plural=EXPRESSION;"
(the default rule when the file has none or its rule is malformed); a rule
that selects a form at or above nplurals, which gettext refuses, is written
"plural=(EXPRESSION) < N ? (EXPRESSION) : 0;", which selects the same forms.

Options:
  --charset NAME     the code page of the file's texts, declared in the PO
                     header (default CP1252); the bytes are written as they are
  --language LL      the header's Language (else the one import-po kept, or
                     und, undetermined)
  -o FILE            write there instead of standard output ("-"), replacing
                     the file once it is written whole (--output-file FILE)
  -q, --quiet        leave warnings out
  -h, --help         show this help

gettext requires msgid and msgstr both to begin with a line feed or
neither, and both to end with one or neither: a translation that does not is
written with the line feeds its msgid has, and kept as it stands in the
translator comment "quorvin msgstr: TEXT", which import-po reads back.

Reports go to standard error. Exit status: 0, 1 when a translation or a
plural form was left out, 2 when a file cannot be read or written or on a
usage error.
)";

constexpr OptionSpec kOptions[] = {
    {"charset", 0, "NAME",
     "the code page of the file's texts, declared in the PO header (default CP1252); the bytes are written "
     "as they are"},
    {"language", 0, "LL", "the header's Language (else the one import-po kept, or und, undetermined)"},
    {"output-file", 'o', "FILE",
     "write there instead of standard output (\"-\"), replacing the file once it is written whole"}};

void Warn(const std::string &path, int line, const std::string &text) {
  Print(stderr, path, {line, Severity::kWarning, text});
}

// gettext's own check of a message, as msgfmt makes it; the first
// problem, or empty.
std::string Problem(po_message_t message, po_message_iterator_t at) {
  PoProblems problems;
  po_message_check_all(message, at, CollectInto(problems));
  return problems.errors.empty() ? "" : problems.errors.front();
}

// The texts of one message as the PO file gets them: the English text, its
// plural for a plural message, and the translation or its forms.
struct MessageTexts {
  std::string english;
  std::optional<std::string> english_plural;
  std::vector<std::string> forms;  // one for a message without plural forms
};

void SetTexts(po_message_t message, const MessageTexts &texts) {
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
  if (const std::string placeholders = PlaceholderComment(pair.english); !placeholders.empty()) {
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

// The plural rule that the table uses, written as a PO header writes it:
// "nplurals=N; plural=EXPRESSION;", with its number of forms. gettext
// refuses a rule that selects a form at or above nplurals for some n, where
// the table (and gettext's own lookup) shows form 0: such a rule is written
// so that it selects form 0 there itself. One that divides by zero is
// written as it stands (gettext refuses it, and its lookups crash), and
// `check_text` is a rule of as many forms that gettext's message checks accept.
struct PoRule {
  std::string text;
  std::string check_text;
  std::uint32_t nplurals;
  bool as_written = false;  // the rule block's text is the rule as gettext takes it
};

PoRule TableRule(const std::string &path, const Scan &scan) {
  PluralRule rule;
  if (!scan.has_rule ||
      ParsePluralForms(scan.rule.data(), scan.rule.size(), rule) != PluralRuleStatus::kParsed) {
    const std::string text = RuleText(scan, false);
    return {text, text, DefaultPluralRule().nplurals};
  }
  const std::uint32_t nplurals = rule.nplurals;
  bool divides_by_zero = false, beyond = false;
  std::uint64_t first_beyond = 0;
  for (std::uint64_t n = 0; n <= kRuleCheckedUpTo && !divides_by_zero; ++n) {
    bool divided = false;
    const std::uint64_t value = EvaluatePluralRule(rule, n, &divided);
    divides_by_zero = divided;
    if (value >= nplurals && !beyond) {
      beyond = true;
      first_beyond = n;
    }
  }
  ReleasePluralRule(rule);
  // The expression as the rule reads it: from the first "plural=" to the
  // first ';' or line feed after it, or the end of the text.
  const std::string text = scan.rule.substr(0, scan.rule.find('\0'));
  const std::size_t start = text.find("plural=") + std::strlen("plural=");
  const std::string expression = text.substr(start, text.find_first_of(";\n", start) - start);
  const std::string forms = "nplurals=" + std::to_string(nplurals) + "; plural=";
  if (divides_by_zero) {
    Warn(path, scan.rule_line,
         "the plural rule divides by zero, which gettext refuses: msgfmt will not accept the PO file");
    return {forms + expression + ";", forms + "n%" + std::to_string(nplurals) + ";", nplurals};
  }
  if (!beyond) return {forms + expression + ";", forms + expression + ";", nplurals, true};
  const std::string bounded =
      forms + "(" + expression + ") < " + std::to_string(nplurals) + " ? (" + expression + ") : 0;";
  Warn(path, scan.rule_line,
       "the plural rule selects a form at or above nplurals for n = " + std::to_string(first_beyond) +
           ", which gettext refuses: the PO header gets it as \"" + bounded +
           "\", which selects form 0 there, as "
           "the table does");
  return {bounded, bounded, nplurals};
}

// The header: the fields that the translation file kept, in their order,
// with the charset and the plural rule of this export, and the fields that
// gettext's tools require added where it kept none.
// Now, as a PO header gives its dates.
std::string RevisionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

struct HeaderValues {
  std::string project;   // for a file without kept fields: its name
  std::string language;  // --language, or empty
  std::string charset;
};

// A PO header's text, edited field by field with libgettextpo's own
// functions.
class HeaderText {
 public:
  explicit HeaderText(std::string text) : text_(std::move(text)) {}

  // The field's value, without the spaces before it; nullopt when the
  // header has no such field.
  std::optional<std::string> Field(const char *name) const {
    char *value = po_header_field(text_.c_str(), name);
    if (!value) return std::nullopt;
    std::string field = value;
    std::free(value);
    return field;
  }

  // Sets the field's value, where it stands, or adds it at the end.
  void Set(const char *name, const std::string &value) {
    char *edited = po_header_set_field(text_.c_str(), name, value.c_str());
    text_ = edited;
    std::free(edited);
  }

  const std::string &text() const { return text_; }

 private:
  std::string text_;
};

void SetHeader(po_message_t header, const FileComments &kept, const HeaderValues &values,
               const std::string &rule, const std::string &file_rule) {
  std::string kept_fields;
  for (const std::string &line : kept.header_fields) kept_fields += line + "\n";
  HeaderText text(kept_fields);
  // The fields that a new PO file needs, and their values. A POT file's
  // placeholders are no values: they are given as for a new file too.
  const std::string language = values.language.empty() ? "und" : values.language;  // undetermined
  const std::tuple<const char *, const char *, std::string> kFresh[] = {
      {"Project-Id-Version", "PACKAGE VERSION", values.project},
      {"PO-Revision-Date", "YEAR-MO-DA HO:MI+ZONE", RevisionDate()},
      {"Last-Translator", "FULL NAME <EMAIL@ADDRESS>", ""},
      {"Language-Team", "LANGUAGE <LL@li.org>", ""},
      {"Language", "", language}};
  for (const auto &[name, placeholder, value] : kFresh) {
    const std::optional<std::string> found = text.Field(name);
    const bool language_given = std::string_view(name) == "Language" && !values.language.empty();
    if (found && *found != placeholder && !language_given) continue;
    if (found && std::string_view(name) == "Language" && !language_given && !Quiet()) {
      std::fprintf(stderr,
                   "quorvin export-po: warning: the header's Language is empty: written \"und\" "
                   "(undetermined); give --language\n");
    }
    text.Set(name, value);
  }
  if (!text.Field("MIME-Version")) text.Set("MIME-Version", "1.0");
  const std::optional<std::string> type = text.Field("Content-Type");
  if (!type || type->find("charset=" + values.charset) == std::string::npos) {
    text.Set("Content-Type", "text/plain; charset=" + values.charset);
  }
  if (!text.Field("Content-Transfer-Encoding")) text.Set("Content-Transfer-Encoding", "8bit");
  // The kept value when it is the table's rule block, as it was written.
  if (text.Field("Plural-Forms") != file_rule) text.Set("Plural-Forms", rule);
  if (kept.header_fields.empty()) text.Set("X-Generator", std::string("quorvin ") + QUORVIN_VERSION);
  std::string comments;
  for (const std::string &c : kept.header_comments) comments += c + "\n";
  po_message_set_msgstr(header, text.text().c_str());
  po_message_set_comments(header, comments.c_str());
}

// The pair's texts for the PO file: a plural message gets exactly nplurals
// forms (empty ones added, further ones left out, both reported) and its
// English text as its plural when the file gives it none. `dropped`: forms
// were left out.
MessageTexts PairTexts(const std::string &path, const ScannedPair &pair, std::uint32_t nplurals,
                       bool &dropped) {
  MessageTexts texts{pair.english, std::nullopt, {pair.empty_block ? std::string() : pair.raw}};
  dropped = false;
  if (!IsPluralPair(pair)) return texts;
  texts.english_plural = pair.english_plural_line ? pair.english_plural : pair.english;
  if (!pair.english_plural_line) {
    Warn(path, pair.english_line,
         "English text " + Quote(pair.english) +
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
         "translation of " + Quote(pair.english) + " has " + std::to_string(forms) +
             (forms == 1 ? " form" : " forms") + ", the plural rule " + std::to_string(nplurals) +
             ": msgstr[" + std::to_string(forms) +
             (forms + 1 < nplurals ? "] to msgstr[" + std::to_string(nplurals - 1) + "] are" : "] is") +
             " written empty");
  } else if (forms > nplurals) {
    const std::size_t line_index = nplurals - 1;  // forms 1, 2, ... have lines 0, 1, ...
    Warn(path, line_index < pair.plural_lines.size() ? pair.plural_lines[line_index] : pair.translated_line,
         "translation of " + Quote(pair.english) + " has " + std::to_string(forms) +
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
    if (pair.english.empty()) {  // the msgid of a PO file's header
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

int Run(const CommandLine &line) {
  const std::optional<InputFile> input = OpenInput("export-po", line.operands[0]);
  if (!input) return kExitTrouble;
  const std::string &path = input->name;
  std::string error = "out of memory";
  std::optional<Scan> scan = ScanFile(input->path, error);
  Table table = scan ? LoadTable(input->path) : nullptr;
  if (!scan || !table) return CannotRead("export-po", line.operands[0], error);
  const std::string target = line.Value("output-file", "-");
  OutputFile output;
  if (!output.Open("export-po", target)) return kExitTrouble;

  const Winners winners = WinningPairs(scan->pairs, *table);
  ReportLeftOut(path, *scan, winners);
  po_file_t po = po_file_create();
  po_message_iterator_t at = po_message_iterator(po, nullptr);
  const PoRule rule = TableRule(path, *scan);
  const std::string charset = line.Value("charset", "CP1252");
  const FileComments comments = ReadComments(input->path).value_or(FileComments());
  std::string file_rule;
  if (rule.as_written) {
    const std::size_t start = scan->rule.find_first_not_of(" \t"), end = scan->rule.find_last_not_of(" \t");
    if (start != std::string::npos) file_rule = scan->rule.substr(start, end - start + 1);
  }
  po_message_t header = po_message_create();
  po_message_set_msgid(header, "");
  const HeaderValues values{std::filesystem::path(path).filename().string(), line.Value("language", ""),
                            charset};
  SetHeader(header, comments, values, rule.check_text, file_rule);
  po_message_insert(at, header);
  const int left_out = AddPairs(at, path, *scan, comments, winners.pairs, rule.nplurals);
  AddObsolete(at, comments);
  po_message_iterator_free(at);
  if (rule.check_text != rule.text) SetHeader(header, comments, values, rule.text, file_rule);

  PoProblems problems;
  const bool written = WritePoFile(po, output.stream(), problems);
  po_file_free(po);
  PrintProblems("export-po", problems.errors);
  if (!written) {  // the output's destructor leaves the target as it was
    const int reason = errno;
    return Trouble("export-po",
                   "cannot write " + (target == "-" ? "standard output" : target) +
                       (problems.errors.empty() ? ": " + std::string(std::strerror(reason)) : ""));
  }
  if (!output.Commit()) return kExitTrouble;
  return left_out ? kExitFindings : kExitOk;
}

}  // namespace

constinit const Command kExportPoCommand = {
    "export-po", "FILE", "write the file's pairs as a PO file", kHelp, kOptions,
    1,           1,      "give one translation file",           Run};

}  // namespace quorvin::tool
