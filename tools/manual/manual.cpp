/*
 * Walks the command table and the program's own texts and hands them part by part to a
 * ManualWriter, so the formats share their sections and order. Texts in the manual's markup go
 * through ReadBlocks, and each block becomes one call on the writer; titles, synopses and option
 * lists go to it directly. The writer receives the parts in the order they have in the finished
 * manual, and Finish comes last because it hands over the result.
 */
#include "manual/manual.h"

#include "commands/commands.h"
#include "commands/program.h"
#include "manual/text.h"

namespace quorvin::tool {
namespace {

// The pointers refer to the elements behind the span, so that storage must outlive their use.
std::vector<const OptionSpec *> Pointers(std::span<const OptionSpec> options) {
  std::vector<const OptionSpec *> pointers;
  for (const OptionSpec &option : options) pointers.push_back(&option);
  return pointers;
}

std::vector<std::pair<std::string, std::string>> Usage(const Command &command) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::string_view usage : command.usage)
    lines.emplace_back("quorvin " + std::string(command.name), usage);
  return lines;
}

// A text in the manual's markup, block by block.
void Text(ManualWriter &out, std::string_view text) {
  for (const Block &block : ReadBlocks(text)) {
    switch (block.kind) {
      // ReadBlocks gives a paragraph or a heading exactly one line, so lines[0] exists.
      case BlockKind::kParagraph: out.Paragraph(block.lines[0]); break;
      case BlockKind::kHeading: out.Heading(block.lines[0]); break;
      case BlockKind::kExample: out.Example(block.lines); break;
      case BlockKind::kList: out.List(block.lines); break;
      case BlockKind::kTable: out.Table(block.rows); break;
    }
  }
}

void WriteCommand(ManualWriter &out, const Command &command) {
  out.Subsection("quorvin " + std::string(command.name));
  out.Synopsis(Usage(command));
  Text(out, command.description);
  if (!command.options.empty()) {
    Text(out, "Options:");
    out.Options(Pointers(command.options));
  }
  // An empty text has no blocks, so a command without notes writes nothing here.
  Text(out, command.notes);
  // Joined before the markup is read, so that the label and the status share a paragraph.
  Text(out, "Exit status: " + std::string(command.exit_status));
  Text(out, command.details);
}

}  // namespace

std::string WriteManual(ManualWriter &out) {
  out.Title(kProgram.summary);
  out.Section("Synopsis");
  std::vector<std::pair<std::string, std::string>> synopsis = {{"quorvin", "COMMAND [OPTION...] [ARG...]"}};
  for (const Command *command : Commands()) {
    for (const auto &line : Usage(*command)) synopsis.push_back(line);
  }
  out.Synopsis(synopsis);
  out.Section("Description");
  Text(out, kProgram.description);
  out.Section("Options");
  Text(out, "Every command takes these:");
  out.Options(Pointers(CommonOptions()));
  Text(out, kProgram.notes);
  for (const ManualSection &section : kProgram.sections) {
    out.Section(section.title);
    Text(out, section.text);
  }
  out.Section("Commands");
  for (const Command *command : Commands()) WriteCommand(out, *command);
  out.Section("Exit status");
  Text(out, kProgram.exit_status);
  out.Section("See also");
  Text(out, kProgram.see_also);
  return out.Finish();
}

}  // namespace quorvin::tool
