// What the reader can tell an observer while it reads a file: the facts
// behind its silent decisions, in the order it meets them. The library never
// sets an observer (LoadState::events stays null), so each report costs it
// one predictable branch; a tool that explains a file to its author sets one
// and decides for itself what the facts mean.
//
// A plain record of a function and its context, not a class: no virtual
// functions, so nothing of the C++ runtime comes with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvin {

struct LoadState;

enum class ReaderFact : std::uint8_t {
  kLine,                // a line has been read and counted; `text` holds all its
                        // bytes, NULs included, and its newline if it has one
  kEndOfFile,           // no line is left (reported on every read past the end)
  kEnglishHeader,       // the line just read opens an English block
  kTranslatedHeader,    // ... a translated block
  kOptionsHeader,       // ... an options block
  kHeaderAsText,        // the line just read reads as a header, but it is text
                        // of the block being read
  kBlockRead,           // the block's lines are joined, not yet unescaped:
                        // `text` is that text, or null when the block has none
  kEnglishDropped,      // the pending English text `text` is released without
                        // a translation: another English block replaces it, or
                        // the file ends
  kTranslationSkipped,  // the translated block just read has no pending
                        // English text
  kTranslation,         // the translation of the pair being completed, before
                        // any pseudo-translation: `text`
  kPluralHeader,        // the line just read opens a plural block
  kPluralFormsHeader,   // ... a rule block
  kEnglishPlural,       // the plural block just read gives the pending English
                        // text its English plural `text` (null: it has none now)
  kPluralForm,          // the next form of the pair being completed, before any
                        // pseudo-translation: `text`
  kPluralFormDropped,   // the plural block just read is left out of its pair:
                        // the pair has kMaxPluralForms
  kPluralSkipped,       // the plural block just read attaches to nothing
  kPluralRule,          // the rule block just read: `text`, or null when it has none
  kContextHeader,       // the line just read opens a context block
  kContext,             // the context block just read: `text` (an empty block
                        // gives the empty context), waiting for its English block
  kContextDropped,      // the waiting context `text` goes to no English text: a
                        // block other than an English block with text comes
                        // next, or the file ends
  kContextLost,         // memory ran short for the context block just read, or
                        // for the key of the English block after it: the
                        // message is dropped
  kCharsetHeader,       // the line just read opens a code-page block
  kCharset,             // the code-page block just read: `text`, or null when it has none
};

// With every header fact, LoadState::header.joined says whether the block
// joins its lines with nothing between them (a ":+" header).

struct ReaderEvent {
  ReaderFact fact;
  const char *text;
  std::size_t length;
};

struct ReaderEvents {
  void (*report)(void *context, const LoadState &state, const ReaderEvent &event);
  void *context;
};

}  // namespace quorvin
