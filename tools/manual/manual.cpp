#include "manual/manual.h"

#include "commands/commands.h"
#include "commands/program.h"

namespace quorvin::tool {
namespace {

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

void WriteCommand(ManualWriter &out, const Command &command) {
  out.Subsection("quorvin " + std::string(command.name));
  out.Synopsis(Usage(command));
  out.Text(command.description);
  if (!command.options.empty()) {
    out.Text("Options:");
    out.Options(Pointers(command.options));
  }
  out.Text(command.notes);
  out.Text("Exit status: " + std::string(command.exit_status));
  out.Text(command.details);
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
  out.Text(kProgram.description);
  out.Section("Options");
  out.Text("Every command takes these:");
  out.Options(Pointers(CommonOptions()));
  out.Text(kProgram.notes);
  for (const ManualSection &section : kProgram.sections) {
    out.Section(section.title);
    out.Text(section.text);
  }
  out.Section("Commands");
  for (const Command *command : Commands()) WriteCommand(out, *command);
  out.Section("Exit status");
  out.Text(kProgram.exit_status);
  out.Section("See also");
  out.Text(kProgram.see_also);
  return out.Finish();
}

}  // namespace quorvin::tool
