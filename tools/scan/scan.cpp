/*
 * Scans one translation file by running the library's own reader over it and listening to its
 * events. ScanFile turns away directories and UTF-16 files, then ReadPairs drives the reader,
 * which calls Report for each fact while ReadEntry works. Report passes the facts to the line,
 * block and encoding watches and adds a ScannedPair for each translation; the ReadEntry loop then
 * fills in that pair's final texts. Line numbers come from the last piece read, and marks,
 * contexts and plurals wait in Watch until the block they belong to arrives. The findings are
 * sorted by line at the end.
 */
#include "scan/scan.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "library/library.h"
#include "po/comment_lines.h"
#include "scan/block_watch.h"
#include "scan/encoding_watch.h"
#include "scan/header_lint.h"
#include "scan/line_watch.h"
#include "support/escape.h"
#include "support/message_key.h"

namespace quorvin::tool {
namespace {

// The observer of one load: the reader's facts go to the watches.
struct Watch {
  LineWatch lines;
  BlockWatch blocks;
  EncodingWatch encoding;
  Scan scan;
  bool at_end = false;
  std::string english_plural;  // the pending English text's plural
  int english_plural_line = 0;
  int plural_line = 0;                       // the header of the plural block being read
  int rule_line = 0;                         // the header of the rule block being read
  int charset_line = 0;                      // the header of the code-page block being read
  bool block_had_text = false;               // the block last read
  int fuzzy_line = 0;                        // a fuzzy mark not yet given to an English block
  int english_fuzzy_line = 0;                // the fuzzy mark before the pending English block
  int waiting_context_line = 0;              // the header of the context that waits for its English block
  int english_context_line = 0;              // the header of the context that the pending English block took
  BlockKind last_header = BlockKind::kNone;  // the header read last, and its line
  int last_header_line = 0;
};

// What comes after a context that goes to no English text.
std::string WhatCameNext(const Watch &w) {
  if (w.at_end) return "the file ends after it";
  // The English header moves the waiting line to english_context_line, so a zero here means an
  // English block took the context and then turned out to have no text.
  if (!w.waiting_context_line) {
    return "the English block of line " + std::to_string(w.blocks.english_line) + " after it has no text";
  }
  if (w.last_header == BlockKind::kContext) {
    return "the context block of line " + std::to_string(w.last_header_line) + " replaces it";
  }
  return std::string("the ") + BlockName(w.last_header) + " block of line " +
         std::to_string(w.last_header_line) + " comes next";
}

// Runs once the context block's text is known. The first 0x04 decides where the key is split: for
// "menu", 0x04, "File", the English text would start with "File".
void OnContext(Watch &w, std::string_view context, Diagnostics &out) {
  w.waiting_context_line = w.blocks.context_line;
  const std::size_t separator = context.find('\x04');
  if (separator == std::string_view::npos) return;
  out.push_back({w.waiting_context_line, Severity::kError,
                 "context " + Quote(context) +
                     " holds the byte 0x04, which ends a context: the key's English text starts after it, "
                     "with " +
                     Quote(context.substr(separator + 1)),
                 "context holds 0x04"});
}

void OnContextDropped(Watch &w, std::string_view context, Diagnostics &out) {
  // The context is either still waiting or was taken by an English block without text; whichever
  // line is set is the header to report. Both are cleared only after WhatCameNext has looked at
  // them.
  const int line = w.waiting_context_line ? w.waiting_context_line : w.english_context_line;
  out.push_back(
      {line, Severity::kWarning,
       "context block gives its context " + Quote(context) + " to no English text: " + WhatCameNext(w),
       "context given to nothing"});
  w.waiting_context_line = w.english_context_line = 0;
}

// Takes the line from the last piece that OnLine recorded, so the reader's kLine for a header must
// come before the fact that names the header.
void OnHeaderFact(Watch &w, const LoadState &state, BlockKind kind) {
  w.last_header = kind;
  w.last_header_line = w.lines.line;
  OnHeader(w.blocks, kind, w.lines.line, state.header.joined);
}

// The start of a physical line: what its first bytes make of it.
void OnLineStart(Watch &w, std::string_view line) {
  CheckHeaderLike(line, w.lines.line, w.blocks.kind, w.blocks.header_line, w.scan.diagnostics);
  // Fuzzy marks and PO lines count only outside blocks; within one, the same bytes are text. The
  // test of the first byte spares most lines the two fuller checks.
  if (w.blocks.kind != BlockKind::kNone || line.empty() || (line[0] != '#' && line[0] != 'm')) return;
  if (IsFuzzyMark(line)) {
    // The first of several marks is kept until an English header, a translation or a skipped
    // translation clears it.
    if (!w.fuzzy_line) w.fuzzy_line = w.lines.line;
  } else if (!w.scan.po_line && IsPoLine(line)) {
    w.scan.po_line = w.lines.line;
  }
}

void OnLine(Watch &w, const LoadState &state, std::string_view piece) {
  const bool in_block = w.blocks.kind != BlockKind::kNone;
  // Both flags must be read before OnPiece, which overwrites lines.continues for the next piece.
  // OnPiece in turn must precede the calls below it, as it sets the line number they use.
  const bool continues_cut = w.lines.continues;
  OnPiece(w.lines, piece, in_block, in_block && w.blocks.joined_lines, state.lines.ctrl_z,
          w.scan.diagnostics);
  OnBytes(w.encoding, piece, w.lines.line);
  // The rest of a cut line is no line start for an editor, so a header or mark in it is not looked
  // for.
  if (!continues_cut) OnLineStart(w, piece);
  if (in_block) OnBlockLine(w.blocks, piece, w.lines.line, continues_cut);
}

void OnSkippedTranslation(Watch &w) {
  // Otherwise a mark before the skipped block would pass to the next English block.
  w.fuzzy_line = 0;
  OnTranslationSkipped(w.blocks, w.scan.diagnostics);
}

// Adds the pair and hands it what was gathered since its English header, clearing each item so
// that the next pair cannot inherit it. The pair's texts are still missing here; ReadPairs sets
// them.
void OnTranslation(Watch &w, std::string_view raw) {
  ScannedPair &pair = w.scan.pairs.emplace_back();
  pair.raw = raw;
  pair.empty_block = w.blocks.translated_empty;
  pair.english_line = w.blocks.english_line;
  pair.translated_line = w.blocks.translated_line;
  pair.english_plural_line = w.english_plural_line;
  if (w.english_plural_line) pair.english_plural = w.english_plural;
  w.english_plural_line = 0;
  // The mark before the English block wins; without one, a mark found since that block's header,
  // such as between the two blocks, is used.
  pair.fuzzy_line = w.english_fuzzy_line ? w.english_fuzzy_line : w.fuzzy_line;
  w.english_fuzzy_line = w.fuzzy_line = 0;
  pair.context_line = w.english_context_line;
  w.english_context_line = 0;
  OnPair(w.blocks);
}

void Report(void *context, const LoadState &state, const ReaderEvent &event) {
  Watch &w = *static_cast<Watch *>(context);
  Diagnostics &out = w.scan.diagnostics;
  // An absent text becomes an empty view, so the cases that must tell a missing text from an empty
  // one test event.text itself.
  const std::string_view text(event.text ? event.text : "", event.length);
  switch (event.fact) {
    case ReaderFact::kLine: OnLine(w, state, text); break;
    case ReaderFact::kEndOfFile:
      // Set first, so that a context or English text dropped from now on is explained by the end
      // of the file.
      w.at_end = true;
      OnEnd(w.lines, state.lines.ctrl_z, out);
      break;
    case ReaderFact::kEnglishHeader:
      // A new English block starts clean: a plural or mark left by an English text that got no
      // translation is overwritten, not passed on.
      w.english_plural_line = 0;
      w.english_fuzzy_line = w.fuzzy_line;
      w.fuzzy_line = 0;
      w.english_context_line = w.waiting_context_line;
      w.waiting_context_line = 0;
      OnHeaderFact(w, state, BlockKind::kEnglish);
      break;
    case ReaderFact::kTranslatedHeader: OnHeaderFact(w, state, BlockKind::kTranslated); break;
    case ReaderFact::kOptionsHeader: OnHeaderFact(w, state, BlockKind::kOptions); break;
    case ReaderFact::kHeaderAsText: OnHeaderAsText(w.blocks, w.lines.line, out); break;
    case ReaderFact::kBlockRead:
      w.block_had_text = event.text != nullptr;
      OnBlockRead(w.blocks, event.text, event.length, out);
      break;
    case ReaderFact::kEnglishDropped:
      OnEnglishDropped(w.blocks, QuotedKey(text), w.at_end,
                       w.last_header == BlockKind::kContext ? w.last_header_line : 0, out);
      break;
    case ReaderFact::kTranslationSkipped: OnSkippedTranslation(w); break;
    case ReaderFact::kTranslation: OnTranslation(w, text); break;
    case ReaderFact::kPluralHeader:
      w.plural_line = w.lines.line;
      OnHeaderFact(w, state, BlockKind::kPlural);
      break;
    case ReaderFact::kPluralFormsHeader:
      w.rule_line = w.lines.line;
      OnHeaderFact(w, state, BlockKind::kPluralRule);
      break;
    case ReaderFact::kEnglishPlural:
      w.english_plural.assign(text);
      // Zero stands for no plural, so a plural block without text leaves OnTranslation nothing to
      // copy.
      w.english_plural_line = event.text ? w.plural_line : 0;
      break;
    case ReaderFact::kPluralForm:
      // These three lists grow together, so one index describes the same plural form in each. The
      // form belongs to the pair added last, and block_had_text to the block just read.
      w.scan.pairs.back().raw_plural_forms.emplace_back(text);
      w.scan.pairs.back().plural_lines.push_back(w.plural_line);
      w.scan.pairs.back().empty_plural_blocks.push_back(!w.block_had_text);
      break;
    case ReaderFact::kPluralFormDropped:
      out.push_back({w.plural_line, Severity::kWarning,
                     "plural block is left out: its pair already has " + std::to_string(kMaxPluralForms) +
                         " forms, the most that a rule selects",
                     "plural block left out"});
      break;
    case ReaderFact::kPluralSkipped:
      out.push_back({w.plural_line, Severity::kError,
                     "plural block attaches to nothing: it follows neither an English block with text "
                     "nor the translated or plural blocks of a pair",
                     "plural block attaches to nothing"});
      break;
    case ReaderFact::kContextHeader: OnHeaderFact(w, state, BlockKind::kContext); break;
    case ReaderFact::kContext: OnContext(w, text, out); break;
    case ReaderFact::kContextDropped: OnContextDropped(w, text, out); break;
    case ReaderFact::kContextLost: break;  // memory ran short: the load, not the file
    case ReaderFact::kPluralRule:
      w.scan.has_rule = true;
      w.scan.rule.assign(text);
      w.scan.rule_line = w.rule_line;
      break;
    case ReaderFact::kCharsetHeader:
      w.charset_line = w.lines.line;
      OnHeaderFact(w, state, BlockKind::kCharset);
      break;
    case ReaderFact::kCharset:
      w.scan.charset_line = w.charset_line;
      w.scan.charset = text;
      w.scan.has_charset = event.text != nullptr && event.length > 0;
      break;
  }
}

// Checked before opening because on Linux fopen can open a directory for reading and only the
// reads fail. When stat itself fails, the answer is false and fopen supplies the error.
bool IsDirectory(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Gives an empty string when the file cannot be opened, in which CheckCtrlZ finds nothing to
// report.
std::string FileContents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the library's reader over the open file, as QuorvinCreate does.
bool ReadPairs(std::FILE *file, Watch &watch) {
  LoadState state;
  ReaderEvents events{&Report, &watch};
  state.events = &events;
  if (!StartLoad(state, file)) return false;
  EntryTexts entry;
  while (ReadEntry(state, entry)) {
    // The kTranslation event for this entry must have added its pair before ReadEntry returned; on
    // an empty list, back() would be undefined.
    ScannedPair &pair = watch.scan.pairs.back();
    pair.english.assign(entry.english, entry.english_length);
    KeyParts parts = SplitKey(pair.english);
    pair.context = std::move(parts.context);
    pair.english_text = std::move(parts.english);
    pair.translated.assign(entry.translated, entry.translated_length);
    // Form 0 is the translated text set above, so the extra forms start at index 0 of
    // plural_forms: a form_count of 3 copies plural_forms[0] and [1].
    for (std::size_t i = 1; i < entry.form_count; ++i) {
      pair.plural_forms.emplace_back(entry.plural_forms[i - 1].text(), entry.plural_forms[i - 1].length());
    }
    pair.untranslated = entry.untranslated;
  }
  watch.scan.options = state.option_flags;
  watch.scan.byte_order_mark = state.lines.byte_order_mark;
  EndLoad(state);
  return true;
}

}  // namespace

std::optional<Scan> ScanFile(const std::string &path, std::string &error, const ScanSettings &settings) {
  if (IsDirectory(path)) {
    error = std::strerror(EISDIR);
    return std::nullopt;
  }
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  Watch watch;
  char start[512];
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  if (const std::optional<std::string> utf16 = Utf16Form(std::string_view(start, got))) {
    std::fclose(file);
    watch.scan.utf16 = *utf16;
    watch.scan.diagnostics.push_back(Utf16Finding(*utf16));
    // A member is not moved implicitly on return; without std::move the whole scan would be
    // copied.
    return std::move(watch.scan);
  }
  // The probe consumed up to 512 bytes; the reader has to start at the first byte, where a byte
  // order mark would stand.
  std::rewind(file);
  StartEncoding(watch.encoding, settings.charset, settings.checked);
  const bool read = ReadPairs(file, watch);
  std::fclose(file);
  if (!read) {
    error = "out of memory";
    return std::nullopt;
  }
  watch.scan.line_count = watch.lines.line;
  FinishEncoding(watch.encoding, settings.declared, watch.scan.diagnostics);
  // The file is read a second time only when the reader stopped at a Ctrl-Z, since the bytes after
  // it never reached the watches.
  if (watch.lines.ctrl_z_line) CheckCtrlZ(watch.lines, FileContents(path), watch.scan.diagnostics);
  // Findings arrive out of order: a dropped context is reported at its header's line, but only
  // after later lines were read.
  SortByLine(watch.scan.diagnostics);
  return std::move(watch.scan);
}

MessageCounts CountMessages(const Scan &scan) {
  MessageCounts counts;
  for (const ScannedPair &pair : scan.pairs) {
    // Fuzzy is tested first, so a pair that is both fuzzy and untranslated counts once, as fuzzy.
    if (pair.fuzzy_line) {
      ++counts.fuzzy;
    } else if (pair.untranslated) {
      ++counts.untranslated;
    } else {
      ++counts.translated;
    }
  }
  return counts;
}

std::string QuotedMessage(const ScannedPair &pair) { return QuotedKey(pair.english); }

// The words follow the order of kOptionKeywords, not of the file, with one space between them; no
// matching flag gives an empty string.
std::string OptionWords(OptionFlags options) {
  std::string words;
  for (const OptionKeyword &w : kOptionKeywords) {
    if (!(options & w.bit)) continue;
    if (!words.empty()) words += ' ';
    words += w.word;
  }
  return words;
}

}  // namespace quorvin::tool
