#include "table/read/reader.h"

#include <cstring>

#include "base/alloc.h"
#include "table/read/byte_classes.h"
#include "table/read/pseudo.h"
#include "table/read/unescape.h"

namespace quorvin {
namespace {

// The part of the current piece that counts: up to its first NUL.
std::size_t LineLength(const LineReader &lines) {
  if (lines.plain) return lines.length;
  const void *nul = std::memchr(lines.piece, '\0', lines.length);
  return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - lines.piece) : lines.length;
}

bool StartsWithFolded(const char *line, std::size_t length, const char *prefix) {
  std::size_t n = std::strlen(prefix);
  if (length < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (LowerAsciiLetter(line[i]) != prefix[i]) return false;
  }
  return true;
}

// The headers differ in the byte after their colon, which picks the one to
// compare; the plural headers, which share theirs, are tested after the
// others. `name` is the line after that colon (and after the plus sign of a
// joined header).
Header HeaderNamed(const char *name, std::size_t length) {
  if (length < 1) return Header::kNone;
  switch (LowerAsciiLetter(name[0])) {
    case 'e': return StartsWithFolded(name, length, "english:") ? Header::kEnglish : Header::kNone;
    case 't': return StartsWithFolded(name, length, "translated:") ? Header::kTranslated : Header::kNone;
    case 'o': return StartsWithFolded(name, length, "options:") ? Header::kOptions : Header::kNone;
    case 'c': return StartsWithFolded(name, length, "charset:") ? Header::kCharset : Header::kNone;
    case 'p':
      if (StartsWithFolded(name, length, "plural:")) return Header::kPlural;
      return StartsWithFolded(name, length, "plural-forms:") ? Header::kPluralForms : Header::kNone;
    default: return Header::kNone;
  }
}

HeaderLine HeaderOf(const char *line, std::size_t length) {
  if (length < 2 || line[0] != ':') return {};
  const bool joined = line[1] == '+';
  const std::size_t skip = joined ? 2 : 1;
  return {HeaderNamed(line + skip, length - skip), joined};
}

bool IsBlank(const char *line, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsFileWhitespace(line[i])) return false;
  }
  return true;
}

// The observer's function is a tool's own. Clang's check of the type of a
// function called through a pointer lives in the C++ sanitizer runtime,
// which a C host does not link: the library leaves that call unchecked.
#if defined(__clang__)
# define QUORVIN_UNCHECKED_CALL __attribute__((no_sanitize("function")))
#else
# define QUORVIN_UNCHECKED_CALL
#endif

// Tells the observer, when there is one, what the reader has just done.
QUORVIN_UNCHECKED_CALL void Report(const LoadState &state, ReaderFact fact, const char *text = nullptr,
                                   std::size_t length = 0) {
  if (state.events) [[unlikely]] {
    state.events->report(state.events->context, state, {fact, text, length});
  }
}

void Report(const LoadState &state, ReaderFact fact, const BlockText &text) {
  if (state.events) [[unlikely]]
    Report(state, fact, text.present ? text.text() : nullptr, text.length());
}

bool NextLine(LoadState &state) {
  if (!ReadLine(state.lines)) {
    Report(state, ReaderFact::kEndOfFile);
    return false;
  }
  ++state.line_count;
  Report(state, ReaderFact::kLine, state.lines.piece, state.lines.length);
  return true;
}

void Discard(BlockText &text) {
  text.present = false;
  text.buffer.Clear();
}

// Discards the text and gives back its memory too.
void Free(BlockText &text) {
  text.present = false;
  text.buffer.Free();
}

// Reads the lines of one block into `block`: joined with single spaces,
// then unescaped. When memory runs short the block has no text, the lines
// after the one that could not be stored are left to the header scan, and
// the result is false.
//
// A plain line (no backslash, and no line terminator but its final LF) is
// what the unescape step makes of it once that LF is gone, and no escape
// reaches across a line end into it. So plain lines are stored without their
// LF, and a block made only of plain lines skips the unescape step.
//
// The lines of a block whose header is joined (state.header.joined) follow
// each other with nothing between them; a line keeps its LF all the same
// until the unescape step, so no escape reaches across a line end there
// either.
bool ReadBlock(LoadState &state, BlockText &block) {
  Discard(block);
  bool all_plain = true;
  while (NextLine(state)) {
    const char *line = state.lines.piece;
    std::size_t length = LineLength(state.lines);
    if (IsBlank(line, length)) break;
    if (state.events && HeaderOf(line, length).kind != Header::kNone) {
      Report(state, ReaderFact::kHeaderAsText);
    }
    if (!state.lines.plain) {
      all_plain = false;
    } else if (line[length - 1] == '\n') {
      --length;
    }
    const bool joined = !block.present || state.header.joined;
    bool stored =
        (joined || block.buffer.Append(' ')) && block.buffer.Append(line, length) && block.buffer.Terminate();
    if (!stored) {
      Free(block);
      return false;
    }
    block.present = true;
  }
  Report(state, ReaderFact::kBlockRead, block);
  if (block.present && !all_plain) block.buffer.Resize(UnescapeText(block.buffer.data(), block.length()));
  return true;
}

bool CopyText(BlockText &to, const BlockText &from) {
  to.buffer.Clear();
  if (!to.buffer.Append(from.text(), from.length()) || !to.buffer.Terminate()) return false;
  to.present = true;
  return true;
}

// Moves the text of `from` into `to`, keeping both buffers for reuse.
void MoveText(BlockText &to, BlockText &from) {
  to.buffer.Swap(from.buffer);
  to.present = from.present;
  Discard(from);
}

// The code page that a file of these facts is in: that of its code-page
// block's text, else UTF-8 after a byte order mark, else single-byte.
CodePage CodePageOf(const BlockText &charset, bool byte_order_mark) {
  if (charset.present && charset.length() > 0) return CodePageNamed(charset.text(), charset.length());
  return byte_order_mark ? CodePage{CodePageKind::kUtf8, nullptr} : CodePage{};
}

void ApplyOptionsInForce(LoadState &state, BlockText &text) {
  if (!state.option_flags) return;
  if (state.code_page_stale) {
    state.code_page = CodePageOf(state.charset, state.lines.byte_order_mark);
    state.code_page_stale = false;
  }
  ApplyOptions(text, state.rewritten, state.option_flags, LineNumber(state), state.code_page);
}

// The header of the next line, or of the header line that the last pair's
// forms ended at; false at the end of the file.
bool NextHeader(LoadState &state) {
  if (state.pending_header.kind != Header::kNone) {
    state.header = state.pending_header;
    state.pending_header = {};
    return true;
  }
  if (!NextLine(state)) return false;
  state.header = HeaderOf(state.lines.piece, LineLength(state.lines));
  return true;
}

void ReportHeader(const LoadState &state, Header header) {
  if (!state.events) [[likely]]
    return;
  switch (header) {
    case Header::kEnglish: return Report(state, ReaderFact::kEnglishHeader);
    case Header::kTranslated: return Report(state, ReaderFact::kTranslatedHeader);
    case Header::kOptions: return Report(state, ReaderFact::kOptionsHeader);
    case Header::kPlural: return Report(state, ReaderFact::kPluralHeader);
    case Header::kPluralForms: return Report(state, ReaderFact::kPluralFormsHeader);
    case Header::kCharset: return Report(state, ReaderFact::kCharsetHeader);
    case Header::kNone: return;
  }
}

// A plural block after the pair's translated block: the pair's next form.
// An empty one is a copy of the English plural, or of the English text when
// the file gives none. When the pair has its most forms, or memory runs
// short, the block is left out (and so are the pair's later ones, which
// then cannot keep their places).
void ReadPluralForm(LoadState &state, std::size_t &count, bool &closed, bool &untranslated) {
  closed = closed || count == kMaxPluralForms;
  BlockText &form = closed ? state.dropped_form : state.plural_forms[count - 1];
  ReadBlock(state, form);
  if (form.present) untranslated = false;
  const BlockText &fallback = state.english_plural.present ? state.english_plural : state.pending_english;
  if (closed || (!form.present && !CopyText(form, fallback))) {
    closed = true;
    Report(state, ReaderFact::kPluralFormDropped);
    Discard(form);
    return;
  }
  Report(state, ReaderFact::kPluralForm, form);
  ApplyOptionsInForce(state, form);
  ++count;
}

// Reads the plural blocks that follow a pair's translated block, with only
// comment lines between; the first other header ends them and is left for
// the next ReadEntry call. Returns the pair's form count.
std::size_t ReadPluralForms(LoadState &state, bool &untranslated) {
  std::size_t count = 1;
  bool closed = false;
  while (NextLine(state)) {
    const HeaderLine header = HeaderOf(state.lines.piece, LineLength(state.lines));
    if (header.kind == Header::kNone) continue;  // a comment line
    if (header.kind != Header::kPlural) {
      state.pending_header = header;
      break;
    }
    state.header = header;
    Report(state, ReaderFact::kPluralHeader);
    ReadPluralForm(state, count, closed, untranslated);
  }
  return count;
}

// --- One step per header kind ------------------------------------------------

// :ENGLISH: the block waits for its translated block; an English block still
// waiting is dropped, and so is its English plural.
void ReadEnglish(LoadState &state) {
  ReadBlock(state, state.block);
  if (state.pending_english.present) {
    Report(state, ReaderFact::kEnglishDropped, state.pending_english);
  }
  MoveText(state.pending_english, state.block);
  Discard(state.english_plural);
}

// :PLURAL: before a translated block: the English plural of the waiting
// English block (a later one replaces it), or nothing without one. (After a
// translated block, ReadPluralForms reads the plural blocks as forms.)
void ReadEnglishPlural(LoadState &state) {
  ReadBlock(state, state.block);
  if (!state.pending_english.present) {
    Report(state, ReaderFact::kPluralSkipped);
    Discard(state.block);
    return;
  }
  Report(state, ReaderFact::kEnglishPlural, state.block);
  MoveText(state.english_plural, state.block);
}

// The pair leaves the load state: the caller copies it before the next
// call, which starts by discarding its texts.
void HandOutPair(LoadState &state, std::size_t form_count, bool untranslated, EntryTexts &entry) {
  state.pending_english.present = false;
  const BlockText &translated = state.block;
  const BlockText &plural = state.english_plural;
  entry = {state.pending_english.text(),
           state.pending_english.length(),
           translated.text(),
           translated.length(),
           state.plural_forms,
           form_count,
           plural.present ? plural.text() : nullptr,
           plural.present ? plural.length() : 0,
           untranslated};
  state.english_plural.present = false;
}

// :TRANSLATED: completes the pair of the waiting English block, with the
// plural blocks that follow; an empty block is a copy of the English text.
// True when a pair is handed out in `entry`.
bool ReadTranslation(LoadState &state, EntryTexts &entry) {
  ReadBlock(state, state.block);
  BlockText &translated = state.block;
  if (!state.pending_english.present) {
    Report(state, ReaderFact::kTranslationSkipped);
    Discard(translated);
    return false;
  }
  bool untranslated = !translated.present;
  if (!translated.present && !CopyText(translated, state.pending_english)) {
    // No memory for the copy: this pair is dropped, the load goes on.
    Free(translated);
    Discard(state.pending_english);
    Discard(state.english_plural);
    return false;
  }
  Report(state, ReaderFact::kTranslation, translated);
  ApplyOptionsInForce(state, translated);
  const std::size_t form_count = ReadPluralForms(state, untranslated);
  HandOutPair(state, form_count, untranslated, entry);
  return true;
}

// Reads the lines of a block without keeping them.
void SkipBlock(LoadState &state) {
  while (NextLine(state)) {
    if (IsBlank(state.lines.piece, LineLength(state.lines))) break;
  }
}

// Reads the rest of the file ahead, as the header scan would read it, for
// its last code-page block, which then holds the code page for every
// rewrite; the load goes on where it was. Without the memory to read ahead,
// or to hold that block's text, the code page stays the one known so far,
// and a later code-page block changes it for the pairs after that block.
void ReadAheadForCharset(LoadState &state) {
  state.looked_ahead = true;
  LoadState ahead;
  ahead.lines.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
  if (!ahead.lines.block) return;
  StartAhead(ahead.lines, state.lines);
  bool found = false, held = true;
  while (held && NextLine(ahead)) {
    ahead.header = HeaderOf(ahead.lines.piece, LineLength(ahead.lines));
    if (ahead.header.kind == Header::kNone) continue;
    if (ahead.header.kind != Header::kCharset) {
      SkipBlock(ahead);
      continue;
    }
    held = ReadBlock(ahead, ahead.charset);
    found = true;
  }
  ResumeAfterAhead(state.lines, ahead.lines);
  if (held) {
    if (found) MoveText(state.charset, ahead.charset);
    state.code_page = CodePageOf(state.charset, state.lines.byte_order_mark);
    state.code_page_stale = false;
    state.code_page_final = true;
  }
  EndLoad(ahead);
}

// :OPTIONS: its keywords apply to every translation after it.
void ReadOptionsBlock(LoadState &state) {
  ReadBlock(state, state.block);
  if (state.block.present) {
    state.option_flags |= ParseOptionKeywords(state.block.text(), state.block.length());
  }
  Discard(state.block);
  constexpr OptionFlags kByCodePage = OPT_ELBONIAN | OPT_XTDELBON | OPT_STARS;
  if ((state.option_flags & kByCodePage) && !state.looked_ahead) ReadAheadForCharset(state);
}

// :CHARSET: the last one of the file names its code page.
void ReadCharset(LoadState &state) {
  ReadBlock(state, state.block);
  Report(state, ReaderFact::kCharset, state.block);
  MoveText(state.charset, state.block);
  if (!state.code_page_final) state.code_page_stale = true;
}

// :PLURAL-FORMS: the last one of the file holds the table's rule.
void ReadPluralRule(LoadState &state) {
  ReadBlock(state, state.block);
  Report(state, ReaderFact::kPluralRule, state.block);
  MoveText(state.plural_rule, state.block);
  state.plural_rule_read = true;
}

// The end of the file: an English block still waiting has no translation.
void ReadEndOfFile(LoadState &state) {
  if (state.pending_english.present) {
    Report(state, ReaderFact::kEnglishDropped, state.pending_english);
  }
  Discard(state.pending_english);
  Discard(state.english_plural);
}

}  // namespace

bool IsHeaderLine(const char *line, std::size_t length) {
  return HeaderOf(line, length).kind != Header::kNone;
}

const char *DeclaredCharset(const LoadState &state, std::size_t *length) {
  if (state.charset.present && state.charset.length() > 0) {
    *length = state.charset.length();
    return state.charset.text();
  }
  if (!state.lines.byte_order_mark) return nullptr;
  *length = 5;
  return "UTF-8";
}

bool StartLoad(LoadState &state, std::FILE *file) {
  state.lines.file = file;
  state.lines.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
  return state.lines.block != nullptr;
}

void EndLoad(LoadState &state) {
  Release(state.lines.block);
  state.lines.block = nullptr;
  Free(state.pending_english);
  Free(state.english_plural);
  Free(state.block);
  Free(state.rewritten);
  for (BlockText &form : state.plural_forms) Free(form);
  Free(state.dropped_form);
  Free(state.plural_rule);
  Free(state.charset);
}

std::uint64_t LineNumber(const LoadState &state) { return state.line_count; }

bool ReadEntry(LoadState &state, EntryTexts &entry) {
  while (NextHeader(state)) {
    const Header header = state.header.kind;
    ReportHeader(state, header);
    switch (header) {
      case Header::kEnglish: ReadEnglish(state); break;
      case Header::kPlural: ReadEnglishPlural(state); break;
      case Header::kTranslated:
        if (ReadTranslation(state, entry)) return true;
        break;
      case Header::kOptions: ReadOptionsBlock(state); break;
      case Header::kPluralForms: ReadPluralRule(state); break;
      case Header::kCharset: ReadCharset(state); break;
      case Header::kNone: break;  // a comment line
    }
  }
  ReadEndOfFile(state);
  return false;
}

}  // namespace quorvin
