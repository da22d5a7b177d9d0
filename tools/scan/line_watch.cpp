/*
 * Counts the reader's pieces back into the physical lines an editor shows, and reports long lines,
 * NUL bytes and a Ctrl-Z that hides later bytes. OnPiece must see the pieces in order, since
 * LineWatch carries the line number and a cut line's totals from one piece to the next. OnEnd
 * closes a line that the end of the file left unfinished, and CheckCtrlZ afterwards relies on the
 * line noted for the Ctrl-Z.
 */
#include "scan/line_watch.h"

#include <cstring>

#include "library/library.h"

namespace quorvin::tool {
namespace {

bool EndsLine(std::string_view piece) { return !piece.empty() && piece.back() == '\n'; }

std::string LongLineText(const LineWatch &w) {
  std::string text = "line is longer than 254 bytes (" + std::to_string(w.bytes) +
                     " bytes): the reader cuts it into " + std::to_string(w.pieces) +
                     " lines of at most 255 bytes";
  if (!w.in_text) return text + ", each read as a line of its own";
  // FinishLongLine lets joined text through only when its last piece is blank, so this branch need
  // not test ends_in_blank.
  if (w.joined) {
    return text +
           " and joins them with nothing between them; the last holds only the end of the line, which reads "
           "as a blank line and ends the block";
  }
  // A line of 255 bytes gives one full piece and a lone newline, so nothing is joined with a
  // space; with 510 bytes, two pieces are joined before the blank one.
  if (w.ends_in_blank && w.pieces == 2) {
    return text +
           "; the second holds only the end of the line, which reads as a blank line "
           "and ends the block";
  }
  text += " and joins them with a space";
  if (w.ends_in_blank) {
    text +=
        "; the last holds only the end of the line, which reads as a blank line and ends the "
        "block";
  }
  return text +
         "; a text without spaces to break it at can be written in a joined block (:+ENGLISH:, "
         ":+TRANSLATED:, :+PLURAL:), whose lines are joined with nothing between them";
}

void FinishLongLine(LineWatch &w, Diagnostics &out) {
  // In a joined block only a piece that reads as a blank line does harm.
  const bool harmless = w.in_text && w.joined && !w.ends_in_blank;
  if (w.pieces > 1 && !harmless) out.push_back({w.line, Severity::kWarning, LongLineText(w), "long line"});
  w.pieces = 0;
  w.bytes = 0;
}

void CheckNul(LineWatch &w, std::string_view piece, Diagnostics &out) {
  // One report a physical line, even when several of its pieces hold a NUL.
  if (w.nul_line == w.line || !std::memchr(piece.data(), '\0', piece.size())) return;
  w.nul_line = w.line;
  out.push_back(
      {w.line, Severity::kError, "NUL byte: the reader ignores the rest of the line after it", "NUL byte"});
}

void NoteCtrlZ(LineWatch &w, bool ctrl_z, int line) {
  if (ctrl_z && w.ctrl_z_line == 0) w.ctrl_z_line = line;
}

}  // namespace

void OnPiece(LineWatch &w, std::string_view piece, bool in_block, bool joined, bool ctrl_z,
             Diagnostics &out) {
  w.line = w.next_line;
  if (!w.continues) {
    w.in_text = in_block;
    w.joined = joined;
  }
  ++w.pieces;
  w.bytes += piece.size() - (EndsLine(piece) ? 1 : 0);
  w.ends_in_blank = piece == "\n";
  CheckNul(w, piece, out);
  NoteCtrlZ(w, ctrl_z, w.line);
  // A full piece without a newline was cut: 254 bytes and a newline fill one piece exactly, while
  // 255 bytes leave the newline for a second.
  w.continues = piece.size() == kMaxPiece && !EndsLine(piece);
  if (EndsLine(piece)) ++w.next_line;
  if (!w.continues) FinishLongLine(w, out);
}

void OnEnd(LineWatch &w, bool ctrl_z, Diagnostics &out) {
  NoteCtrlZ(w, ctrl_z, w.next_line);
  w.continues = false;
  FinishLongLine(w, out);
}

void CheckCtrlZ(const LineWatch &w, std::string_view file, Diagnostics &out) {
  if (w.ctrl_z_line == 0) return;
  const std::size_t at = file.find('\x1A');
  if (at == std::string_view::npos) return;
  const std::string_view rest = file.substr(at + 1);
  // Further Ctrl-Z bytes and white space do not count as lost content.
  if (rest.find_first_not_of(" \t\r\n\v\f\x1A") == std::string_view::npos) return;
  out.push_back({w.ctrl_z_line, Severity::kError,
                 "Ctrl-Z byte (0x1A): the reader ends the file here, and the " + std::to_string(rest.size()) +
                     " bytes after it are never read",
                 "Ctrl-Z"});
}

}  // namespace quorvin::tool
