// Writes the reader target's large seeds into a directory: translation files
// of 64 to 256 KiB that put the bytes needing care on the reader's 64 KiB
// read-block boundaries, where a piece is built across two blocks. The same
// files every run; scripts/fuzz.sh generates them into its scratch corpus.
//
//   reader_seeds DIRECTORY
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace std::string_literals;

constexpr std::size_t kBlock = 64 * 1024;

// A pair whose texts are numbered, with line ends `end`.
std::string Pair(int n, const std::string &end) {
  const std::string number = std::to_string(n);
  return ":ENGLISH:" + end + "Message " + number + " with %1:s" + end + end + ":TRANSLATED:" + end +
         "Nachricht " + number + " mit %1:s" + end + end;
}

// Pairs up to `offset`, then a comment line (outside any block) that ends
// exactly there: what the caller appends next starts at `offset`.
void PadTo(std::string &file, std::size_t offset, const std::string &end, int &n) {
  while (file.size() + Pair(n, end).size() + 2 + end.size() <= offset) file += Pair(n++, end);
  const std::size_t room = offset - file.size() - end.size();
  file += std::string(room, '#') + end;
}

// CR LF throughout: one split by the first boundary, and a line of one
// 255-byte piece whose CR LF ends the second block.
std::string CrLfSplit() {
  std::string file;
  int n = 0;
  PadTo(file, kBlock + 1, "\r\n", n);  // the comment line's CR at the block's last byte
  PadTo(file, 2 * kBlock - 256, "\r\n", n);
  file += std::string(254, 'y') + "\r\n";  // a 255-byte piece: its CR at 2 * kBlock - 2
  file += Pair(n, "\r\n") + Pair(n + 1, "\r\n");
  return file;
}

// A Ctrl-Z as the first byte of the second block; the pairs after it are
// not part of the text.
std::string CtrlZAtBoundary() {
  std::string file;
  int n = 0;
  const std::string last = ":ENGLISH:\r\nlast one, never translated\r\n";
  PadTo(file, kBlock - last.size(), "\r\n", n);
  file += last + '\x1a';
  for (int i = 0; i < 200; ++i) file += Pair(n++, "\n");
  return file;
}

// Physical lines of hundreds to thousands of bytes, with escapes and a
// trailing backslash where a 255-byte piece is cut, across the boundaries.
std::string LongLines() {
  std::string file;
  int n = 0;
  while (file.size() < 3 * kBlock) {
    const std::size_t length = 300 + static_cast<std::size_t>(n * 977 % 2900);
    std::string text = "Long " + std::to_string(n) + " ";
    while (text.size() < length) text += (text.size() % 255 > 250) ? "\\x41\\n" : "word ";
    const char *end = n % 3 == 0 ? "\r\n" : "\n";
    file += std::string(":ENGLISH:") + end + text + "\\" + end + "tail" + end + end;
    file += std::string(":TRANSLATED:") + end + text + " (de)" + end + end;
    ++n;
  }
  return file;
}

// A header line across each boundary, a lone CR, a NUL and an escape just
// before one, in LF lines.
std::string HeadersAtBoundaries() {
  std::string file;
  int n = 0;
  PadTo(file, kBlock - 4, "\n", n);
  file += ":ENGLISH:\nacross the first boundary\n\n:TRANSLATED:\nüber die erste Grenze\n\n";
  PadTo(file, 2 * kBlock - 1, "\n", n);
  file += ":TRANSLATED:\nheader from the last byte of a block\n\n";
  PadTo(file, 3 * kBlock - 40, "\n", n);
  file += ":ENGLISH:\nlone\rCR, NUL\0 and escape \\x42\\\nup to the boundary\n\n:TRANSLATED:\ndone\n\n"s;
  for (int i = 0; i < 20; ++i) file += Pair(n++, "\n");
  return file;
}

bool Write(const std::string &directory, const char *name, const std::string &bytes) {
  std::ofstream out(directory + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_seeds DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  const bool written = Write(directory, "crlf-split.txt", CrLfSplit()) &&
                       Write(directory, "ctrl-z-at-boundary.txt", CtrlZAtBoundary()) &&
                       Write(directory, "long-lines.txt", LongLines()) &&
                       Write(directory, "headers-at-boundaries.txt", HeadersAtBoundaries());
  if (!written) std::fprintf(stderr, "reader_seeds: cannot write into %s\n", directory.c_str());
  return written ? 0 : 1;
}
