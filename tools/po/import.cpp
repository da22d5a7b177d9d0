#include "po/import.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "check/plural_checks.h"
#include "library/library.h"
#include "po/block_writer.h"
#include "po/comment_lines.h"
#include "po/libgettextpo.h"
#include "po/places.h"
#include "po/positional.h"
#include "support/character_names.h"
#include "support/diagnostic.h"
#include "support/escape.h"
#include "support/exit_status.h"

namespace quorvin::tool {
namespace {

struct Import {
  std::string path;
  const CharsetConversion &convert;
  const ReadBack &read_back;
  std::FILE *out;
  std::string charset;
  CodePage page;  // as the library reads it
  bool transliterate = false;
  PoPlaces places;
  std::string title_source;  // the file that the first line names
  // The translation file being written, whose lines export-po gave as
  // references: they are not kept, as the next export gives fresh ones.
  std::string own_file;
  std::map<std::string, bool, std::less<>> is_own_file;  // by reference file
  int left_out = 0;
  // What the file holds but the library will not use: the rule, forms past
  // the last.
  int unused = 0;
  int messages = 0;     // of the PO file, but its header and obsolete entries
  int unconverted = 0;  // messages with a text that does not convert
  // Of them, those with a text that does not read back as it was.
  int changed = 0;
  bool changed_in_message = false;  // the message being read has such a text
  int charset_reports = 0;          // about texts that do not convert or were transliterated

  bool IsOwnFile(const char *file) {
    if (own_file.empty()) return false;
    const auto found = is_own_file.find(file);
    if (found != is_own_file.end()) return found->second;
    std::error_code failed;
    const bool own = file == own_file || std::filesystem::equivalent(file, own_file, failed);
    return is_own_file.emplace(file, own).first->second;
  }
};

// Reports about charsets shown per file; the others are counted. (A file in
// another language's script would otherwise give one for every message.)
// With --quiet, none.
constexpr int kCharsetReportsShown = static_cast<int>(kMaxFindingsPerKind);

bool ShowCharsetReport(Import &import) {
  return ++import.charset_reports <= kCharsetReportsShown && !Quiet();
}

// A c-format text back in the form of translation files, when it parses so.
// (Byte offsets hold in both: "%1$" and "%1:" have the same length.)
std::string FromPoText(po_message_t message, const char *text) {
  if (!po_message_is_format(message, "c-format")) return text;
  std::string converted = FromPosix(text);
  ParsedText parsed;
  return ParseText(converted.c_str(), parsed) == ParseStatus::kParsed ? converted : text;
}

// One text of a message, as reports name it and find it in the file.
struct TextRef {
  po_message_t message;
  const char *domain;
  std::size_t index;  // of the message in its domain, in the file's order
  PoTextKind kind;
  int form;  // k of msgstr[k], or -1
};

// The message as reports name it: its msgid, quoted, and its context.
std::string MessageName(po_message_t message, std::size_t limit = 60) {
  std::string name = Quote(po_message_msgid(message), limit);
  if (const char *context = po_message_msgctxt(message)) name += " (context " + Quote(context, limit) + ")";
  return name;
}

// "FILE:LINE: warning: msgid "..." left out: why", at the msgid's line.
void LeaveOut(Import &import, const TextRef &ref, const std::string &why) {
  if (!Quiet()) {
    const std::optional<PoPlace> place = import.places.Find(ref.domain, ref.index, PoTextKind::kMsgid, -1, 0);
    const std::string line = place ? std::to_string(place->line) + ":" : "";
    std::fprintf(stderr, "%s:%s warning: msgid %s left out: %s\n", import.path.c_str(), line.c_str(),
                 MessageName(ref.message).c_str(), why.c_str());
  }
  ++import.left_out;
}

// "FILE:LINE: warning: msgstr[1] of "file", column 7: " and the like, and
// the character's name.
std::string Where(Import &import, const TextRef &ref, std::size_t offset) {
  const std::optional<PoPlace> place = import.places.Find(ref.domain, ref.index, ref.kind, ref.form, offset);
  std::string where = import.path + ":";
  if (place) where += std::to_string(place->line) + ":";
  where += " warning: ";
  const std::string msgid = MessageName(ref.message, 40);
  switch (ref.kind) {
    case PoTextKind::kMsgctxt: where += "msgctxt of " + msgid; break;
    case PoTextKind::kMsgid: where += "msgid " + msgid; break;
    case PoTextKind::kMsgidPlural: where += "msgid_plural of " + msgid; break;
    case PoTextKind::kMsgstr:
      where += (ref.form < 0 ? std::string("msgstr") : "msgstr[" + std::to_string(ref.form) + "]") + " of " +
               msgid;
      break;
  }
  if (place && place->column) where += ", column " + std::to_string(place->column);
  return where;
}

std::string Character(std::string_view text, const Unconverted &c) {
  return c.code_point ? CharacterName(*c.code_point) : "the byte " + Quote(text.substr(c.offset, 1));
}

// "U+2014 EM DASH as U+2015 HORIZONTAL BAR, ...": what each character reads
// back as, named.
std::string ChangedList(const Import &import, std::string_view text,
                        const std::vector<ChangedCharacter> &changed) {
  std::string list;
  for (const ChangedCharacter &c : changed) {
    std::string as;
    for (std::size_t at = 0; at < c.reads_back.size();) {
      const Unconverted back = import.read_back.forward().CharacterAt(c.reads_back, at);
      as += (as.empty() ? "" : " ") + Character(c.reads_back, back);
      at += back.length;
    }
    list +=
        (list.empty() ? "" : ", ") + Character(text, c.character) + " as " + (as.empty() ? "nothing" : as);
  }
  return list;
}

// The text in the code page, or nullopt when it does not convert: then
// reported, with `consequence` ("the message is left out").
// `from_posix` is set when the text was in the POSIX form.
std::optional<std::string> ConvertText(Import &import, const TextRef &ref, const char *text,
                                       const char *consequence, bool &from_posix) {
  // A context is no format string: it stands as it is.
  const std::string po_text =
      ref.kind == PoTextKind::kMsgctxt ? std::string(text) : FromPoText(ref.message, text);
  from_posix = from_posix || po_text != text;
  Unconverted failure;
  std::vector<Transliterated> approximated;
  std::optional<std::string> converted = import.convert.Convert(po_text, failure, &approximated);
  if (!converted && ShowCharsetReport(import)) {
    const std::string what = failure.code_point ? " does not convert to " + import.charset
                                                : " is not valid in the PO file's charset";
    std::fprintf(stderr, "%s: %s%s; %s\n", Where(import, ref, failure.offset).c_str(),
                 Character(po_text, failure).c_str(), what.c_str(), consequence);
  }
  if (!converted) return std::nullopt;
  // A character that the code page holds only as another one: without
  // --transliterate the text fails as if the code page lacked it.
  if (const std::vector<ChangedCharacter> changed = import.read_back.Changed(po_text, *converted);
      !changed.empty()) {
    if (ShowCharsetReport(import)) {
      std::fprintf(stderr, "%s: reads back from %s as another character: %s; %s\n",
                   Where(import, ref, changed[0].character.offset).c_str(), import.charset.c_str(),
                   ChangedList(import, po_text, changed).c_str(),
                   import.transliterate ? "kept as converted (--transliterate)" : consequence);
    }
    if (!import.transliterate) {
      import.changed_in_message = true;
      return std::nullopt;
    }
  }
  if (!approximated.empty() && ShowCharsetReport(import)) {
    constexpr std::size_t kShown = 3;
    std::string list;
    for (std::size_t i = 0; i < approximated.size() && i < kShown; ++i) {
      list += (i ? ", " : "") + Character(po_text, approximated[i].character) + " as " +
              Quote(approximated[i].as);
    }
    if (approximated.size() > kShown)
      list += ", and " + std::to_string(approximated.size() - kShown) + " more";
    std::fprintf(stderr, "%s: transliterated to %s: %s\n",
                 Where(import, ref, approximated[0].character.offset).c_str(), import.charset.c_str(),
                 list.c_str());
  }
  return converted;
}

// The lines of a PO comment ("a\nb\n"), without their line feeds.
std::vector<std::string> CommentLines(const char *comments) {
  std::vector<std::string> lines;
  std::istringstream in(comments ? comments : "");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The message's texts as the translation file holds them: its msgctxt (if
// it has one), its msgid, its msgid_plural (if it has one) and its msgstr or
// msgstr[k] (a fuzzy message's as proposals, its forms empty); nullopt when
// its context or an English text does not convert. A translation that does
// not convert leaves every form empty (and no proposal): the message stays,
// untranslated.
struct MessageTexts {
  std::optional<std::string> context;
  std::string english;
  std::optional<std::string> english_plural;
  std::vector<std::string> forms;
  std::vector<std::string> proposals;
  bool converted_from_posix = false;
};

// The translation as export-po kept it in a "quorvin msgstr" comment, when
// the msgstr is still what export wrote for it.
std::string ExactForm(const std::vector<std::string> &exact, std::size_t k, const char *msgid,
                      const char *form) {
  if (k < exact.size() && !exact[k].empty()) {
    const std::string text = Unescape(exact[k]);
    if (AgreeingLineFeeds(text, msgid) == form) return text;
  }
  return form;
}

std::optional<MessageTexts> ConvertTexts(Import &import, const TextRef &message_ref,
                                         const std::vector<std::string> &exact) {
  po_message_t message = message_ref.message;
  auto ref = [&](PoTextKind kind, int form) {
    TextRef r = message_ref;
    r.kind = kind;
    r.form = form;
    return r;
  };
  constexpr const char *kLeftOut = "the message is left out";
  const bool fuzzy = po_message_is_fuzzy(message);
  const char *const kept = fuzzy ? "the fuzzy proposal is left out" : "the message is kept untranslated";
  MessageTexts texts;
  bool &from_posix = texts.converted_from_posix;
  if (const char *context = po_message_msgctxt(message)) {
    texts.context = ConvertText(import, ref(PoTextKind::kMsgctxt, -1), context, kLeftOut, from_posix);
    if (!texts.context) return std::nullopt;
  }
  const char *msgid = po_message_msgid(message);
  const auto english = ConvertText(import, ref(PoTextKind::kMsgid, -1), msgid, kLeftOut, from_posix);
  if (!english) return std::nullopt;
  texts.english = *english;
  std::vector<std::string> forms;
  if (const char *plural = po_message_msgid_plural(message)) {
    texts.english_plural =
        ConvertText(import, ref(PoTextKind::kMsgidPlural, -1), plural, kLeftOut, from_posix);
    if (!texts.english_plural) return std::nullopt;
    for (int k = 0; const char *form = po_message_msgstr_plural(message, k); ++k) {
      forms.push_back(ExactForm(exact, static_cast<std::size_t>(k), msgid, form));
    }
  } else {
    forms.push_back(ExactForm(exact, 0, msgid, po_message_msgstr(message)));
  }
  const bool proposed =
      fuzzy && std::any_of(forms.begin(), forms.end(), [](const std::string &f) { return !f.empty(); });
  bool translation_fails = false;
  const bool plural_message = texts.english_plural.has_value();
  for (std::size_t k = 0; k < forms.size(); ++k) {
    // A fuzzy message's empty forms are no proposal: nothing to report.
    const std::optional<std::string> converted =
        fuzzy && !proposed
            ? std::optional<std::string>("")
            : ConvertText(import, ref(PoTextKind::kMsgstr, plural_message ? static_cast<int>(k) : -1),
                          forms[k].c_str(), kept, from_posix);
    translation_fails = translation_fails || !converted;
    texts.forms.push_back(fuzzy ? "" : converted.value_or(""));
    if (proposed) texts.proposals.push_back(converted.value_or(""));
  }
  if (texts.forms.empty()) texts.forms.emplace_back();
  if (translation_fails) {
    for (std::string &form : texts.forms) form.clear();
    texts.proposals.clear();
    ++import.unconverted;
    import.changed += import.changed_in_message;
    ++import.left_out;
  }
  return texts;
}

// A list of comment lines in the code page of the file; false when one
// does not convert.
bool ConvertLines(const Import &import, const std::vector<std::string> &lines,
                  std::vector<std::string> &out) {
  for (const std::string &line : lines) {
    // Code pages of translation files keep ASCII as it is: most comment lines need no conversion.
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out.push_back(line);
      continue;
    }
    const auto converted = import.convert.Convert(line);
    if (!converted) return false;
    out.push_back(*converted);
  }
  return true;
}

// What the message carries besides its texts, in the forms of po/comment_lines.h;
// the "quorvin msgstr" comments of export-po go to `exact` instead.
std::optional<EntryComments> Comments(Import &import, po_message_t message, std::vector<std::string> &exact) {
  EntryComments c;
  std::vector<std::string> translator, extracted, references;
  for (const std::string &line : CommentLines(po_message_comments(message))) {
    std::string_view rest = line;
    if (rest.starts_with(kExactPrefix)) {
      rest.remove_prefix(std::strlen(kExactPrefix));
      std::size_t k = 0;
      if (rest.starts_with("[")) {
        k = static_cast<std::size_t>(std::atoi(std::string(rest.substr(1)).c_str()));
        rest.remove_prefix(std::min(rest.size(), rest.find(']') + 1));
      }
      if (rest.starts_with(": ") && k < 16) {
        if (exact.size() <= k) exact.resize(k + 1);
        exact[k] = rest.substr(2);
        continue;
      }
    }
    translator.push_back(line);
  }
  for (const std::string &line : CommentLines(po_message_extracted_comments(message))) {
    if (!line.starts_with(kPlaceholderPrefix)) extracted.push_back(line);
  }
  for (int i = 0; po_filepos_t pos = po_message_filepos(message, i); ++i) {
    const std::size_t line = po_filepos_start_line(pos);
    if (import.IsOwnFile(po_filepos_file(pos))) continue;
    references.push_back(std::string(po_filepos_file(pos)) +
                         (line == static_cast<std::size_t>(-1) ? "" : ":" + std::to_string(line)));
  }
  if (!ConvertLines(import, translator, c.translator) || !ConvertLines(import, extracted, c.extracted) ||
      !ConvertLines(import, references, c.references)) {
    return std::nullopt;
  }
  for (const char *const *format = po_format_list(); *format; ++format) {
    if (po_message_is_format(message, *format)) c.flags.emplace_back(*format);
  }
  if (int min = 0, max = 0; po_message_is_range(message, &min, &max)) {
    c.flags.push_back("range: " + std::to_string(min) + ".." + std::to_string(max));
  }
  auto previous = [&](const char *text, std::optional<std::string> &out) {
    if (!text) return true;
    out = import.convert.Convert(text);
    return out.has_value();
  };
  if (!previous(po_message_prev_msgctxt(message), c.prev_msgctxt) ||
      !previous(po_message_prev_msgid(message), c.prev_msgid) ||
      !previous(po_message_prev_msgid_plural(message), c.prev_msgid_plural)) {
    return std::nullopt;
  }
  return c;
}

// A message with more forms than a pair keeps: the library reads the
// blocks past the last one and leaves them out, as check says.
void ReportFormsPastTheLast(Import &import, const TextRef &ref, std::size_t forms) {
  ++import.unused;
  const int first = static_cast<int>(kMaxPluralForms);
  const std::optional<PoPlace> place =
      import.places.Find(ref.domain, ref.index, PoTextKind::kMsgstr, first, 0);
  const std::string range =
      "msgstr[" + std::to_string(first) + "]" +
      (forms > kMaxPluralForms + 1 ? " to msgstr[" + std::to_string(forms - 1) + "]" : "");
  Print(stderr, import.path,
        {place ? static_cast<int>(place->line) : 0, Severity::kWarning,
         range + " of " + Quote(po_message_msgid(ref.message), 40) +
             (forms > kMaxPluralForms + 1 ? " are" : " is") +
             " left out by the library: its pair already has " + std::to_string(kMaxPluralForms) +
             " forms, the most that a rule selects"});
}

void ImportMessage(Import &import, const TextRef &ref) {
  po_message_t message = ref.message;
  std::vector<std::string> exact;
  std::optional<EntryComments> comments = Comments(import, message, exact);
  import.changed_in_message = false;
  const std::optional<MessageTexts> texts = ConvertTexts(import, ref, exact);
  if (!texts) {
    ++import.unconverted;
    import.changed += import.changed_in_message;
    ++import.left_out;
    return;
  }
  if (!comments)
    return LeaveOut(import, ref, "a comment line or previous msgid does not convert to " + import.charset);
  if (texts->context && texts->context->find('\x04') != std::string::npos)
    return LeaveOut(import, ref, "its context holds the byte 0x04, which ends a context");
  // The c-format mark of a message written in the POSIX form is that form's.
  if (texts->converted_from_posix) std::erase(comments->flags, "c-format");
  comments->fuzzy = texts->proposals;
  // The blocks in the order of the file: header and text.
  std::vector<std::pair<std::string, const std::string *>> blocks;
  if (texts->context) blocks.emplace_back(":CONTEXT:", &*texts->context);
  blocks.emplace_back(":ENGLISH:", &texts->english);
  if (texts->english_plural) blocks.emplace_back(":PLURAL:", &*texts->english_plural);
  for (std::size_t k = 0; k < texts->forms.size(); ++k) {
    blocks.emplace_back(k == 0 ? ":TRANSLATED:" : ":PLURAL:", &texts->forms[k]);
  }
  // Lines broken at spaces where every text fits them; else the whole
  // message in joined blocks, so that a reader that knows none sees none
  // of it (rather than a translation without its English text, or forms
  // out of their places).
  std::vector<std::vector<std::string>> lines;
  for (const auto &[header, text] : blocks) {
    std::optional<std::vector<std::string>> broken = BlockLines(*text);
    if (!broken) break;
    lines.push_back(std::move(*broken));
  }
  const bool joined = lines.size() < blocks.size();
  if (joined) {
    lines.clear();
    for (auto &[header, text] : blocks) {
      header = JoinedHeader(header);
      lines.push_back(JoinedBlockLines(*text, import.page));
    }
  }
  WriteEntryComments(import.out, *comments);
  for (std::size_t b = 0; b < blocks.size(); ++b) WriteBlock(import.out, blocks[b].first.c_str(), lines[b]);
  if (texts->forms.size() > kMaxPluralForms) ReportFormsPastTheLast(import, ref, texts->forms.size());
}

// A message that the application dropped, as comment lines; false when a
// text does not convert.
bool Obsolete(const Import &import, po_message_t message, ObsoleteEntry &entry) {
  auto convert = [&](const char *text, std::string &out) {
    const auto converted = import.convert.Convert(FromPoText(message, text));
    if (converted) out = *converted;
    return converted.has_value();
  };
  if (!ConvertLines(import, CommentLines(po_message_comments(message)), entry.translator)) return false;
  if (const char *context = po_message_msgctxt(message)) {
    entry.context = import.convert.Convert(context);
    if (!entry.context) return false;
  }
  if (!convert(po_message_msgid(message), entry.english)) return false;
  if (const char *plural = po_message_msgid_plural(message)) {
    if (!convert(plural, entry.english_plural.emplace())) return false;
    for (int k = 0; const char *form = po_message_msgstr_plural(message, k); ++k) {
      if (!convert(form, entry.forms.emplace_back())) return false;
    }
    return true;
  }
  return convert(po_message_msgstr(message), entry.forms.emplace_back());
}

void ImportFile(Import &import, po_file_t po) {
  std::vector<ObsoleteEntry> obsolete;
  for (const char *const *domain = po_file_domains(po); *domain; ++domain) {
    po_message_iterator_t it = po_message_iterator(po, *domain);
    for (std::size_t index = 0; po_message_t message = po_next_message(it); ++index) {
      if (!*po_message_msgid(message)) continue;
      const TextRef ref{message, *domain, index, PoTextKind::kMsgid, -1};
      if (!po_message_is_obsolete(message)) {
        ++import.messages;
        ImportMessage(import, ref);
      } else if (!Obsolete(import, message, obsolete.emplace_back())) {
        obsolete.pop_back();
        LeaveOut(import, ref,
                 "it (a message the application no longer has) does not convert to " + import.charset);
      }
    }
    po_message_iterator_free(it);
  }
  if (obsolete.empty()) return;
  std::fprintf(import.out, "Messages that the application no longer has, kept for their translations:\n\n");
  for (const ObsoleteEntry &entry : obsolete) WriteObsoleteEntry(import.out, entry);
}

// The header's fields and comments as comment lines.
void WriteHeader(Import &import, po_file_t po) {
  po_message_iterator_t it = po_message_iterator(po, nullptr);
  std::vector<std::string> comments, fields;
  while (po_message_t message = po_next_message(it)) {
    if (*po_message_msgid(message) || po_message_is_obsolete(message)) continue;
    if (!ConvertLines(import, CommentLines(po_message_comments(message)), comments) ||
        !ConvertLines(import, CommentLines(po_message_msgstr(message)), fields)) {
      if (!Quiet()) {
        std::fprintf(stderr, "%s: warning: the PO header is left out: it does not convert to %s\n",
                     import.path.c_str(), import.charset.c_str());
      }
      ++import.left_out;
      comments.clear();
      fields.clear();
    }
    break;
  }
  po_message_iterator_free(it);
  WriteHeaderComments(import.out, comments, fields);
}

// The count of messages that did not convert, and what to try.
void Summarize(const Import &import, po_file_t po, bool transliterating) {
  if (import.charset_reports > kCharsetReportsShown && !Quiet()) {
    std::fprintf(stderr, "%s: %d more texts that did not convert or were transliterated are not shown\n",
                 import.path.c_str(), import.charset_reports - kCharsetReportsShown);
  }
  if (import.unconverted == 0) return;
  std::string line = std::to_string(import.unconverted) + " of " + std::to_string(import.messages) +
                     (import.messages == 1 ? " message" : " messages") + " could not be converted to " +
                     import.charset;
  if (import.changed) {
    line += " (" + std::to_string(import.changed) + " of them would read back as other characters)";
  }
  const std::string language = HeaderField(po, "Language");
  const std::string code_page = CodePageForLanguage(language);
  if (!language.empty()) line += "; the PO file's language is " + language;
  if (!code_page.empty() && !SameCharset(code_page, import.charset)) {
    line += ": try --charset " + code_page;
  } else if (!SameCharset(import.charset, "UTF-8")) {
    line += language.empty() ? "; try " : ": try ";
    if (!transliterating) line += "--transliterate, or ";
    line += "--charset UTF-8 if the application's texts are UTF-8";
  }
  std::fprintf(stderr, "%s: %s\n", import.path.c_str(), line.c_str());
}

// The line of the header's Plural-Forms field, or 0.
int RuleLine(Import &import, po_file_t po) {
  po_message_iterator_t it = po_message_iterator(po, nullptr);
  int line = 0;
  for (std::size_t index = 0; po_message_t message = po_next_message(it); ++index) {
    if (*po_message_msgid(message) || po_message_is_obsolete(message)) continue;
    const std::string_view header = po_message_msgstr(message);
    const std::size_t at = header.find("Plural-Forms:");
    const std::optional<PoPlace> place =
        at == std::string_view::npos
            ? std::nullopt
            : import.places.Find(po_file_domains(po)[0], index, PoTextKind::kMsgstr, -1, at);
    if (place) line = static_cast<int>(place->line);
    break;
  }
  po_message_iterator_free(it);
  return line;
}

// A rule that the library will not use, or that selects a form at or above
// nplurals or divides by zero for some n: reported as check reports it.
void CheckRule(Import &import, po_file_t po, const std::string &rule_text) {
  Diagnostics findings;
  PluralRule rule;
  (void)CheckPluralRuleText(rule_text, RuleLine(import, po), rule, findings);
  ReleasePluralRule(rule);
  for (const Diagnostic &finding : findings) Print(stderr, import.path, finding);
  if (!findings.empty()) ++import.unused;
}

// The header's Plural-Forms value as the file's rule block.
void WriteRule(Import &import, po_file_t po) {
  const std::string rule = HeaderField(po, "Plural-Forms");
  // A POT file's placeholder, "nplurals=INTEGER; plural=EXPRESSION;", is no rule.
  if (rule.empty() || rule.find("nplurals=INTEGER") != std::string::npos) return;
  const auto converted = import.convert.Convert(rule);
  if (!converted) {
    if (!Quiet())
      std::fprintf(stderr, "%s: warning: the plural rule %s is left out: it does not convert to %s\n",
                   import.path.c_str(), Quote(rule).c_str(), import.charset.c_str());
    ++import.left_out;
    return;
  }
  if (const auto lines = BlockLines(*converted)) {
    WriteBlock(import.out, ":PLURAL-FORMS:", *lines);
  } else {
    WriteBlock(import.out, ":+PLURAL-FORMS:", JoinedBlockLines(*converted, import.page));
  }
  CheckRule(import, po, *converted);  // the block's text, as the reader reads it back
}

}  // namespace

std::string CheckOptionWords(const std::string &words) {
  std::istringstream in(words);
  std::string word;
  while (in >> word) {
    if (!ParseOptionKeywords(word.data(), word.size())) return "no options keyword: " + word;
  }
  return "";
}

int WriteTranslationFile(po_file_t po, const CharsetConversion &convert, const ReadBack &read_back,
                         const ImportSettings &settings, std::FILE *out) {
  Import import{settings.path,
                convert,
                read_back,
                out,
                settings.charset,
                CodePageNamed(settings.charset.data(), settings.charset.size()),
                settings.transliterate,
                PoPlaces(settings.file, settings.utf8),
                settings.title_source,
                settings.own_file,
                {}};
  std::fprintf(import.out, "%s from %s.\n\n", std::string(kImportTitle).c_str(), import.title_source.c_str());
  if (const auto name = BlockLines(settings.charset)) WriteBlock(import.out, ":CHARSET:", *name);
  if (!settings.options.empty()) {
    const auto lines = BlockLines(settings.options);
    if (!lines) return UsageError("import-po", "the options do not fit on a line");
    WriteBlock(import.out, ":OPTIONS:", *lines);
  }
  WriteHeader(import, po);
  WriteRule(import, po);
  ImportFile(import, po);
  Summarize(import, po, settings.transliterate);
  return import.left_out || import.unused ? kExitFindings : kExitOk;
}

}  // namespace quorvin::tool
