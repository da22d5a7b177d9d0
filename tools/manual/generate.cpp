// quorvin_manual: the tool's manual from its command table, for the build.
//
//   quorvin_manual man FILE        the man page (quorvin.1)
//   quorvin_manual markdown FILE   the Markdown page (docs/tool.md)
//
// FILE "-" is standard output. A file is written whole or not at all.
#include <cstdio>
#include <string>
#include <string_view>

#include "manual/manual.h"
#include "support/output_file.h"

int main(int argc, char **argv) {
  using namespace quorvin::tool;
  const std::string_view format = argc == 3 ? argv[1] : "";
  if (format != "man" && format != "markdown") {
    std::fputs("usage: quorvin_manual man|markdown FILE\n", stderr);
    return 2;
  }
  const std::string text = format == "man" ? ManPage() : MarkdownManual();
  OutputFile output;
  if (!output.Open("manual", argv[2])) return 2;
  std::fwrite(text.data(), 1, text.size(), output.stream());
  return output.Commit() ? 0 : 2;
}
