// quorvin export-po: a translation file as a PO file, for the editors,
// translation memories and merge tools of the gettext world.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "diagnostic.h"
#include "escape.h"
#include "input_file.h"
#include "output_file.h"
#include "pair_checks.h"
#include "plural_checks.h"
#include "po_support.h"
#include "po_write.h"
#include "positional.h"
#include "scan.h"
#include "table_view.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin export-po [--charset NAME] [-o FILE.po] FILE

Writes the pairs of the translation file FILE as a PO file: the English text
as msgid, the translation as the file gives it (before any pseudo-
translation; empty for an empty translated block) as msgstr, the line of the
English block as a reference. Of the pairs that give one English text, only
the one that lookups return is written; the others are reported.

A message whose English text and translation both convert to the POSIX
positional form and back byte for byte (numbers used consecutively from 1,
no star, nothing between a number and its colon: %1:s becomes %1$s), and
that gettext's format check then accepts, is converted and marked c-format;
any other message is written as it stands and marked no-c-format.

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
  -o FILE            write there instead of standard output ("-"), replacing
                     the file once it is written whole (--output-file FILE)
  -q, --quiet        leave warnings out
  -h, --help         show this help

A translation that gettext does not accept whatever its marks (msgid and
msgstr must both end with a line feed or neither, and both begin with one or
neither) is left out, kept in a comment of the message, and reported.

Reports go to standard error. Exit status: 0, 1 when a translation or a
plural form was left out, 2 when a file cannot be read or written or on a
usage error.
)";

constexpr OptionSpec kOptions[] = {{"charset", 0, true}, {"output-file", 'o', true}};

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

// The texts in POSIX form, when every one of them converts.
std::optional<MessageTexts> PosixTexts(const MessageTexts &texts) {
  MessageTexts posix;
  auto convert = [](const std::string &text, std::string &out) {
    const auto converted = ToPosix(text);
    if (converted) out = *converted;
    return converted.has_value();
  };
  if (!convert(texts.english, posix.english)) return std::nullopt;
  if (texts.english_plural && !convert(*texts.english_plural, posix.english_plural.emplace())) return std::nullopt;
  for (const std::string &form : texts.forms) {
    if (!convert(form, posix.forms.emplace_back())) return std::nullopt;
  }
  return posix;
}

// The message's texts in POSIX form when all convert and gettext accepts
// them as c-format; otherwise the texts as they stand, no-c-format. A
// translation that gettext does not accept even so (msgid and msgstr must
// both end with a line feed or neither, and both begin with one or
// neither) is left out, kept in a comment; the problem is returned.
std::string SetMessage(po_message_t message, po_message_iterator_t at, const MessageTexts &texts) {
  if (const auto posix = PosixTexts(texts)) {
    SetTexts(message, *posix);
    po_message_set_format(message, "c-format", 1);
    if (Problem(message, at).empty()) return "";
  }
  SetTexts(message, texts);
  po_message_set_format(message, "c-format", 0);
  std::string problem = Problem(message, at);
  if (problem.empty()) return "";
  std::string kept;
  for (const std::string &form : texts.forms) kept += (kept.empty() ? "" : " | ") + Quote(form, 200);
  MessageTexts left_out = texts;
  for (std::string &form : left_out.forms) form.clear();
  SetTexts(message, left_out);
  po_message_set_comments(message, ("quorvin: translation left out, as gettext does not accept "
                                    "it: " + kept + "\n").c_str());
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
};

PoRule TableRule(const std::string &path, const Scan &scan) {
  PluralRule rule;
  if (!scan.has_rule || ParsePluralForms(scan.rule.data(), scan.rule.size(), rule) != PluralRuleStatus::kParsed) {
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
  if (!beyond) return {forms + expression + ";", forms + expression + ";", nplurals};
  const std::string bounded = forms + "(" + expression + ") < " + std::to_string(nplurals) + " ? (" + expression +
                              ") : 0;";
  Warn(path, scan.rule_line,
       "the plural rule selects a form at or above nplurals for n = " + std::to_string(first_beyond) +
           ", which gettext refuses: the PO header gets it as \"" + bounded + "\", which selects form 0 there, as "
           "the table does");
  return {bounded, bounded, nplurals};
}

void SetHeader(po_message_t header, const std::string &charset, const std::string &rule) {
  const std::string fields = "MIME-Version: 1.0\nContent-Type: text/plain; charset=" + charset +
                             "\nContent-Transfer-Encoding: 8bit\n" +
                             (rule.empty() ? std::string() : "Plural-Forms: " + rule + "\n") +
                             "X-Generator: quorvin " + QUORVIN_VERSION + "\n";
  po_message_set_msgstr(header, fields.c_str());
}

po_message_t HeaderMessage(const std::string &charset, const std::string &rule) {
  po_message_t header = po_message_create();
  po_message_set_msgid(header, "");
  SetHeader(header, charset, rule);
  return header;
}

// The pair's texts for the PO file: a plural message gets exactly nplurals
// forms (empty ones added, further ones left out, both reported) and its
// English text as its plural when the file gives it none. `dropped`: forms
// were left out.
MessageTexts PairTexts(const std::string &path, const ScannedPair &pair, std::uint32_t nplurals, bool &dropped) {
  MessageTexts texts{pair.english, std::nullopt, {pair.empty_block ? std::string() : pair.raw}};
  dropped = false;
  if (!IsPluralPair(pair)) return texts;
  texts.english_plural = pair.english_plural_line ? pair.english_plural : pair.english;
  if (!pair.english_plural_line) {
    Warn(path, pair.english_line, "English text " + Quote(pair.english) +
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
         "translation of " + Quote(pair.english) + " has " + std::to_string(forms) + (forms == 1 ? " form" : " forms") +
             ", the plural rule " + std::to_string(nplurals) + ": msgstr[" + std::to_string(forms) +
             (forms + 1 < nplurals ? "] to msgstr[" + std::to_string(nplurals - 1) + "] are" : "] is") +
             " written empty");
  } else if (forms > nplurals) {
    const std::size_t line_index = nplurals - 1;  // forms 1, 2, ... have lines 0, 1, ...
    Warn(path, line_index < pair.plural_lines.size() ? pair.plural_lines[line_index] : pair.translated_line,
         "translation of " + Quote(pair.english) + " has " + std::to_string(forms) + " forms, the plural rule " +
             std::to_string(nplurals) + ": form " + std::to_string(nplurals) + " and later are not exported");
    dropped = true;
  }
  texts.forms.resize(nplurals);
  return texts;
}

// The pairs that lookups return; the count of translations left out.
// gettext checks a message in the context of its file's header, and with a
// Plural-Forms there it evaluates the rule anew for every message: messages
// without plural forms are checked against `plain`, a header without one,
// which checks them alike at a fraction of the cost.
int AddPairs(po_message_iterator_t at, po_message_iterator_t plain, const std::string &path, const Scan &scan,
             const std::vector<std::size_t> &winners, std::uint32_t nplurals) {
  int left_out = 0;
  for (std::size_t w : winners) {
    const ScannedPair &pair = scan.pairs[w];
    if (pair.english.empty()) {  // the msgid of a PO file's header
      Warn(path, pair.english_line, "the empty English text is not exported");
      continue;
    }
    po_message_t message = po_message_create();
    po_message_add_filepos(message, path.c_str(), static_cast<std::size_t>(pair.english_line));
    bool dropped = false;
    const MessageTexts texts = PairTexts(path, pair, nplurals, dropped);
    if (dropped) ++left_out;
    const std::string problem = SetMessage(message, texts.english_plural ? at : plain, texts);
    if (!problem.empty()) {
      Warn(path, pair.translated_line,
           "translation " + Quote(pair.raw) + " left out (kept in a comment): " + problem);
      ++left_out;
    }
    po_message_insert(at, message);
  }
  return left_out;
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
  po_message_t header = HeaderMessage(charset, rule.check_text);
  po_message_insert(at, header);
  po_file_t plain_po = po_file_create();
  po_message_iterator_t plain = po_message_iterator(plain_po, nullptr);
  po_message_insert(plain, HeaderMessage(charset, ""));
  const int left_out = AddPairs(at, plain, path, *scan, winners.pairs, rule.nplurals);
  po_message_iterator_free(plain);
  po_file_free(plain_po);
  po_message_iterator_free(at);
  if (rule.check_text != rule.text) SetHeader(header, charset, rule.text);

  PoProblems problems;
  const bool written = WritePoFile(po, output.stream(), problems);
  po_file_free(po);
  PrintProblems("export-po", problems.errors);
  if (!written) {  // the output's destructor leaves the target as it was
    const int reason = errno;
    return Trouble("export-po", "cannot write " + (target == "-" ? "standard output" : target) +
                                    (problems.errors.empty() ? ": " + std::string(std::strerror(reason)) : ""));
  }
  if (!output.Commit()) return kExitTrouble;
  return left_out ? kExitFindings : kExitOk;
}

}  // namespace

constinit const Command kExportPoCommand = {
    "export-po", "FILE", "write the file's pairs as a PO file", kHelp, kOptions,
    1, 1, "give one translation file", Run};

}  // namespace quorvin::tool
