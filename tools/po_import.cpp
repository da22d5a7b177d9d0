// quorvin import-po: a translation file from a PO or POT file.
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "block_writer.h"
#include "charset.h"
#include "cli.h"
#include "commands.h"
#include "diagnostic.h"
#include "escape.h"
#include "format/parse.h"
#include "input_file.h"
#include "output_file.h"
#include "po_support.h"
#include "positional.h"
#include "table/read/options.h"

namespace quorvin::tool {
namespace {

// The Usage line shows the long options; -o is the short spelling of --output-file, as set in
// kOptions below. The exit statuses described here are produced by WriteTranslationFile and Run,
// so a change there has to be made here too.
constexpr const char *kHelp = R"(Usage: quorvin import-po [--charset NAME] [--options WORDS] [-o FILE] FILE.po

Writes a translation file from a PO or POT file: for each message, an English
block with its msgid and a translated block with its msgstr. A message with
plural forms gets a plural block with its msgid_plural after the English
block, and its msgstr[0] as the translated block, followed by a plural block
for each of msgstr[1], msgstr[2], ... The Plural-Forms value of the PO
header becomes a rule block (:PLURAL-FORMS:) at the top (but not a POT
file's placeholder, nplurals=INTEGER).

An empty (or fuzzy) msgstr gives an empty translated block, which shows the
English text; an empty msgstr[k] an empty block, which shows the English
text (k = 0) or its plural. The positional specifiers of a c-format message
are converted back from the POSIX form (%1$s becomes %1:s). Every text is
written so that the library reads it back exactly; a message with a text
that cannot be (more than 254 bytes without a space), one that does not
convert to the code page, and messages with a context are reported and
left out.

Options:
  --charset NAME     the code page of the translation file (default CP1252);
                     texts are converted to it from the PO file's charset
  --options WORDS    put an options block with these keywords at the top
                     (elbonian, stars, linenum, xtdelbon), for a
                     pseudo-translated build
  -o FILE            write there instead of standard output ("-"), replacing
                     the file once it is written whole (--output-file FILE)
  -q, --quiet        leave warnings out
  -h, --help         show this help

Reports go to standard error. Exit status: 0, 1 when a message (or the
plural rule) was left out, 2 when a file cannot be read or written or on a
usage error.
)";

constexpr OptionSpec kOptions[] = {
    {"charset", 0, true}, {"options", 0, true}, {"output-file", 'o', true}};

// State that one run hands from function to function. The conversion and the stream are borrowed
// from locals of Run, which must outlive this object; path is a copy.
struct Import {
  std::string path;
  const CharsetConversion &convert;
  std::FILE *out;
  std::string charset;
  // Counts messages and also the plural rule; a nonzero value turns the exit status into
  // kExitFindings.
  int left_out = 0;
};

// The count goes up under --quiet as well, so the exit status does not depend on whether warnings
// are shown.
void LeaveOut(Import &import, po_message_t message, const std::string &why) {
  if (!Quiet()) std::fprintf(stderr, "%s: warning: msgid %s left out: %s\n", import.path.c_str(),
               Quote(po_message_msgid(message)).c_str(), why.c_str());
  ++import.left_out;
}

// A c-format text back in the form of translation files, when it parses so.
std::string FromPoText(po_message_t message, const char *text) {
  // Without the c-format flag, %1$s is ordinary text and has to stay as it is.
  if (!po_message_is_format(message, "c-format")) return text;
  std::string converted = FromPosix(text);
  ParsedText parsed;
  // When the rewritten form does not parse, the PO text goes through unchanged; the message is not
  // left out for it.
  return ParseText(converted.c_str(), parsed) == ParseStatus::kParsed ? converted : text;
}

// The message's texts as the translation file holds them: its msgid, its
// msgid_plural (if it has one) and its msgstr or msgstr[k]; nullopt when
// one does not convert.
struct MessageTexts {
  std::string english;
  std::optional<std::string> english_plural;
  // forms[0] becomes the translated block, later entries plural blocks. ConvertTexts puts at least
  // one entry here, even for a message without a translation.
  std::vector<std::string> forms;
};

// One text that fails to convert gives up the whole message, so no block is written with its
// counterpart missing.
std::optional<MessageTexts> ConvertTexts(const Import &import, po_message_t message) {
  auto convert = [&](const char *text) { return import.convert.Convert(FromPoText(message, text)); };
  const bool untranslated = po_message_is_fuzzy(message);
  MessageTexts texts;
  const auto english = convert(po_message_msgid(message));
  if (!english) return std::nullopt;
  texts.english = *english;
  if (const char *plural = po_message_msgid_plural(message)) {
    texts.english_plural = convert(plural);
    if (!texts.english_plural) return std::nullopt;
    // po_message_msgstr_plural returns null past the last form, which ends the loop. A fuzzy
    // message runs through it too, with empty texts in place of its forms: three fuzzy forms give
    // three empty blocks.
    for (int k = 0; const char *form = po_message_msgstr_plural(message, k); ++k) {
      const auto converted = convert(untranslated ? "" : form);
      if (!converted) return std::nullopt;
      texts.forms.push_back(*converted);
    }
    // A plural message without any msgstr[k] still needs one form, or its English block would have
    // no translated block after it.
    if (texts.forms.empty()) texts.forms.emplace_back();
  } else {
    const auto translation = convert(untranslated ? "" : po_message_msgstr(message));
    if (!translation) return std::nullopt;
    texts.forms.push_back(*translation);
  }
  return texts;
}

// Gathers the blocks of a message first and writes them once the last text has been split into
// lines, so a message that is left out puts nothing in the output.
void ImportMessage(Import &import, po_message_t message) {
  // No block written here carries the msgctxt, and without it two messages with the same msgid
  // could not be told apart.
  if (po_message_msgctxt(message)) return LeaveOut(import, message, "it has a context");
  const std::optional<MessageTexts> texts = ConvertTexts(import, message);
  if (!texts) return LeaveOut(import, message, "it does not convert to " + import.charset);
  // The blocks in the order of the file: header and lines.
  std::vector<std::pair<const char *, std::vector<std::string>>> blocks;
  // Stores the header pointer, not a copy, which is fine for the string literals passed below.
  auto add = [&](const char *header, const std::string &text) {
    auto lines = BlockLines(text);
    if (!lines) return false;
    blocks.emplace_back(header, std::move(*lines));
    return true;
  };
  bool written = add(":ENGLISH:", texts->english);
  if (texts->english_plural) written = written && add(":PLURAL:", *texts->english_plural);
  // With msgstr[0] to msgstr[2] the headers are :TRANSLATED:, :PLURAL:, :PLURAL:. The msgid_plural
  // has the same :PLURAL: header but stands before :TRANSLATED:, so the order of the blocks tells
  // them apart. After a first failure, `written &&` skips the remaining calls.
  for (std::size_t k = 0; k < texts->forms.size(); ++k) {
    written = written && add(k == 0 ? ":TRANSLATED:" : ":PLURAL:", texts->forms[k]);
  }
  if (!written) return LeaveOut(import, message, "it has more than 254 bytes without a space");
  for (const auto &[header, lines] : blocks) WriteBlock(import.out, header, lines);
}

void ImportFile(Import &import, po_file_t po) {
  // The domain list ends with a null pointer. An iterator belongs to one domain and is freed
  // before the next one starts.
  for (const char *const *domain = po_file_domains(po); *domain; ++domain) {
    po_message_iterator_t it = po_message_iterator(po, *domain);
    while (po_message_t message = po_next_message(it)) {
      // The entry with the empty msgid is the PO header, which HeaderField and HeaderCharset read
      // instead. It and obsolete entries are passed over without a warning and without counting as
      // left out.
      if (po_message_is_obsolete(message) || !*po_message_msgid(message)) continue;
      ImportMessage(import, message);
    }
    po_message_iterator_free(it);
  }
}

// The header's Plural-Forms value as the file's rule block.
void WriteRule(Import &import, po_file_t po) {
  const std::string rule = HeaderField(po, "Plural-Forms");
  // A POT file's placeholder, "nplurals=INTEGER; plural=EXPRESSION;", is no rule.
  if (rule.empty() || rule.find("nplurals=INTEGER") != std::string::npos) return;
  const auto converted = import.convert.Convert(rule);
  // `lines` is empty for two reasons, a failed conversion or a text that does not fit; `converted`
  // tells them apart for the warning below.
  const auto lines = converted ? BlockLines(*converted) : std::nullopt;
  if (!lines) {
    if (!Quiet()) std::fprintf(stderr, "%s: warning: the plural rule %s is left out: it %s\n", import.path.c_str(),
                 Quote(rule).c_str(),
                 converted ? "has more than 254 bytes without a space" : ("does not convert to " + import.charset).c_str());
    ++import.left_out;
    return;
  }
  WriteBlock(import.out, ":PLURAL-FORMS:", *lines);
}

// An error message when a word of `words` is no options keyword.
std::string CheckOptionWords(const std::string &words) {
  std::istringstream in(words);
  std::string word;
  // Words are tested one at a time, because a good keyword in the same string would hide a bad
  // one: "stars foo" as a whole still yields a flag.
  while (in >> word) {
    if (!ParseOptionKeywords(word.data(), word.size())) return "no options keyword: " + word;
  }
  return "";
}

int WriteTranslationFile(Import &import, po_file_t po, const std::string &options) {
  // The second newline leaves a blank line, which has to come before the first header for the
  // reader to take it as one.
  std::fprintf(import.out, "Translation file written by quorvin import-po from %s.\n\n",
               import.path.c_str());
  if (!options.empty()) {
    const auto lines = BlockLines(options);
    if (!lines) return UsageError("import-po", "the options do not fit on a line");
    WriteBlock(import.out, ":OPTIONS:", *lines);
  }
  WriteRule(import, po);
  ImportFile(import, po);
  // Left-out messages do not stop the import: the rest is written and Run still commits the file.
  return import.left_out ? kExitFindings : kExitOk;
}

// Checks the option words, reads the PO file and sets up the conversion before it opens the
// output, so failures in those steps leave the target untouched. From a successful read on, each
// return path has to free `po` by hand.
int Run(const CommandLine &line) {
  const std::string options = line.Value("options", "");
  if (std::string bad = CheckOptionWords(options); !bad.empty()) return UsageError("import-po", bad);

  const std::optional<InputFile> input = OpenInput("import-po", line.operands[0], StandardInput::kByName);
  if (!input) return kExitTrouble;
  const std::string &path = input->name;
  PoProblems problems;
  po_file_t po = po_file_read(input->path.c_str(), CollectInto(problems));
  PrintProblems("import-po", problems.errors);
  // po_file_read can hand back a file and still have reported errors, so both are tested. A null
  // result without a reported error is taken for lack of memory.
  if (!po || !problems.errors.empty()) {
    if (po) po_file_free(po);
    return CannotRead("import-po", line.operands[0],
                      problems.errors.empty() ? "out of memory" : "it is not a valid PO file");
  }
  std::string from = HeaderCharset(po);
  if (from.empty() || from == "CHARSET") from = "UTF-8";  // a POT file's placeholder
  const std::string charset = line.Value("charset", "CP1252");
  // The target charset comes first, the source second.
  const CharsetConversion convert(charset, from);
  if (!convert.ok()) {
    po_file_free(po);
    return UsageError("import-po", "cannot convert from " + from + " to " + charset);
  }

  OutputFile output;
  if (!output.Open("import-po", line.Value("output-file", "-"))) {
    po_file_free(po);
    return kExitTrouble;
  }
  // `import` keeps a reference to `convert` and the stream of `output`; both are declared before
  // it and so outlive it.
  Import import{path, convert, output.stream(), charset};
  const int status = WriteTranslationFile(import, po, options);
  po_file_free(po);
  if (status == kExitTrouble) return status;  // the target stays as it was
  // kExitFindings is committed like kExitOk; a failed commit replaces either status.
  return output.Commit() ? status : kExitTrouble;
}

}  // namespace

// Run uses operands[0] without a check and relies on the operand counts 1, 1 given here.
constinit const Command kImportPoCommand = {
    "import-po", "FILE.po", "write a translation file from a PO or POT file", kHelp, kOptions,
    1, 1, "give one PO or POT file", Run};

}  // namespace quorvin::tool
