#include "support/command_line.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "support/diagnostic.h"

namespace quorvin::tool {
namespace {

// The options of every subcommand.
constexpr OptionSpec kCommon[] = {{"help", 'h', false}, {"quiet", 'q', false}, {"version", 'V', false}};

// The option a word names: its letter, its long name, or (as getopt_long
// takes them) a prefix of exactly one long name. Null when it names none;
// `ambiguous` when a prefix names several.
const OptionSpec *FindSpec(std::span<const OptionSpec> specs, std::string_view name, char letter,
                           bool &ambiguous) {
  const std::span<const OptionSpec> groups[] = {specs, kCommon};
  const OptionSpec *prefixed = nullptr;
  ambiguous = false;
  for (std::span<const OptionSpec> group : groups) {
    for (const OptionSpec &spec : group) {
      if (letter ? spec.letter == letter : spec.name == name) return &spec;
      if (!letter && spec.name.starts_with(name)) {
        ambiguous = ambiguous || prefixed;
        prefixed = &spec;
      }
    }
  }
  return ambiguous ? nullptr : prefixed;
}

}  // namespace

std::optional<unsigned long> ParseCount(std::string_view word) {
  if (word.empty() || word.size() > 20) return std::nullopt;
  unsigned long value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<unsigned long>(c - '0');
    if (value > (ULONG_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string CommandLine::Value(std::string_view name, std::string fallback) const {
  auto found = options.find(name);
  return found == options.end() ? fallback : found->second;
}

std::optional<CommandLine> ParseCommandLine(std::string_view command, std::span<char *const> args,
                                            std::span<const OptionSpec> specs) {
  CommandLine line;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    // A negative number is an operand: an argument of `format`.
    const bool number =
        word.size() >= 2 && (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
    if (options_end || word.size() < 2 || word[0] != '-' || number) {
      line.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    const bool is_long = word[1] == '-';
    std::string_view name = is_long ? word.substr(2) : word.substr(1, 1);
    std::optional<std::string> value;
    if (is_long) {
      if (std::size_t equals = name.find('='); equals != std::string_view::npos) {
        value = std::string(name.substr(equals + 1));
        name = name.substr(0, equals);
      }
    } else if (word.size() > 2) {
      value = std::string(word.substr(2));
    }
    bool ambiguous;
    const OptionSpec *spec = FindSpec(specs, name, is_long ? 0 : name[0], ambiguous);
    if (!spec) {
      UsageError(command, (ambiguous ? "ambiguous option " : "unknown option ") + std::string(word));
      return std::nullopt;
    }
    if (spec->takes_value && !value) {
      if (i + 1 == args.size()) {
        UsageError(command, "option --" + std::string(spec->name) + " needs a value");
        return std::nullopt;
      }
      value = args[++i];
    } else if (!spec->takes_value && value) {
      UsageError(command, "option --" + std::string(spec->name) + " takes no value");
      return std::nullopt;
    }
    line.options[std::string(spec->name)] = value.value_or("");
  }
  return line;
}

int RunCommand(const Command &command, std::span<char *const> args) {
  const auto line = ParseCommandLine(command.name, args, command.options);
  if (!line) return kExitTrouble;
  if (line->Has("help")) return PrintHelp(command.help);
  if (line->Has("version")) return PrintVersion();
  SetQuiet(line->Has("quiet"));
  const std::size_t count = line->operands.size();
  if (count < command.min_operands || count > command.max_operands) {
    return UsageError(command.name, std::string(command.count_error));
  }
  return command.run(*line);
}

int UsageError(std::string_view command, const std::string &message) {
  std::fprintf(stderr, "quorvin %.*s: %s\nTry 'quorvin %.*s --help'.\n", static_cast<int>(command.size()),
               command.data(), message.c_str(), static_cast<int>(command.size()), command.data());
  return kExitTrouble;
}

int Trouble(std::string_view command, const std::string &message) {
  std::fprintf(stderr, "quorvin %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
  return kExitTrouble;
}

int PrintVersion() {
  std::printf(
      "quorvin (quorvin) %s\n"
      "Copyright (c) 2026 The quorvin developers\n"
      "License MIT: <https://opensource.org/licenses/MIT>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      QUORVIN_VERSION);
  return kExitOk;
}

int PrintHelp(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitOk;
}

}  // namespace quorvin::tool
