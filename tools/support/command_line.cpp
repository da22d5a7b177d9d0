#include "support/command_line.h"

#include <getopt.h>

#include <climits>
#include <cstring>

#include "support/exit_status.h"

namespace quorvin::tool {
namespace {

constexpr OptionSpec kCommon[] = {
    {"help", 'h', "", "show the help"},
    {"quiet", 'q', "", "leave warnings out (errors are still shown)"},
    {"version", 'V', "", "show the version and the licence"},
};

// A value of getopt_long's for an option without a letter: above every
// byte, so that it is no letter.
constexpr int kFirstLongOnly = 256;

// An operand that getopt_long would take for a cluster of letters.
bool IsNegativeNumber(std::string_view word) {
  return word.size() >= 2 && word[0] == '-' && ((word[1] >= '0' && word[1] <= '9') || word[1] == '.');
}

// The options of one command as getopt_long takes them, and the words it
// reads: a copy, since it reorders nothing here but writes its state into
// them, with each negative number in a word of its own that does not start
// with '-' (`stand_ins` gives the word back).
class Reading {
 public:
  Reading(std::span<char *const> args, std::span<const OptionSpec> specs) {
    for (std::span<const OptionSpec> group : {specs, std::span<const OptionSpec>(kCommon)}) {
      for (const OptionSpec &spec : group) specs_.push_back(&spec);
    }
    // "-": operands come back in their order, as option 1; ":": a missing
    // value is told apart from an unknown option.
    letters_ = "-:";
    for (std::size_t i = 0; i < specs_.size(); ++i) {
      const OptionSpec &spec = *specs_[i];
      names_.emplace_back(spec.name);
      if (spec.letter) letters_ += std::string(1, spec.letter) + (spec.takes_value() ? ":" : "");
    }
    for (std::size_t i = 0; i < specs_.size(); ++i) {
      const int val = specs_[i]->letter ? specs_[i]->letter : kFirstLongOnly + static_cast<int>(i);
      longs_.push_back(
          {names_[i].c_str(), specs_[i]->takes_value() ? required_argument : no_argument, nullptr, val});
    }
    longs_.push_back({nullptr, 0, nullptr, 0});
    words_.emplace_back("quorvin");
    for (const char *arg : args) {
      words_.emplace_back(IsNegativeNumber(arg) ? std::string("n") + arg : arg);
      negative_.push_back(IsNegativeNumber(arg));
    }
    for (std::string &word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }

  // The next option (its val), 1 for an operand, '?' or ':' for an error,
  // -1 at the end of the options; `value` is the operand or the value.
  int Next(std::string &value) {
    const int c = getopt_long(static_cast<int>(argv_.size() - 1), argv_.data(), letters_.c_str(),
                              longs_.data(), nullptr);
    value = optarg ? Original(optarg) : "";
    return c;
  }

  // The operands after "--".
  std::vector<std::string> Rest() const {
    std::vector<std::string> rest;
    for (std::size_t i = static_cast<std::size_t>(optind); i + 1 < argv_.size(); ++i)
      rest.push_back(Original(argv_[i]));
    return rest;
  }

  const OptionSpec *ByVal(int val) const {
    for (std::size_t i = 0; i < specs_.size(); ++i) {
      if (specs_[i]->letter ? val == specs_[i]->letter : val == kFirstLongOnly + static_cast<int>(i))
        return specs_[i];
    }
    return nullptr;
  }

  // The word that getopt_long stopped at.
  std::string LastWord() const {
    const std::size_t at = static_cast<std::size_t>(optind > 1 ? optind - 1 : 1);
    return at < argv_.size() - 1 ? Original(argv_[at]) : "";
  }

  // Whether a long option's word (--name or --name=value) names several
  // options by a prefix.
  bool Ambiguous(std::string_view word) const {
    std::string_view name = word.substr(2);
    name = name.substr(0, name.find('='));
    int matches = 0;
    for (const OptionSpec *spec : specs_) {
      if (spec->name == name) return false;
      matches += spec->name.starts_with(name);
    }
    return matches > 1;
  }

 private:
  // A word as the user gave it: a negative number's stand-in is given back.
  std::string Original(const char *text) const {
    for (std::size_t i = 0; i < negative_.size(); ++i) {
      if (negative_[i] && text == argv_[i + 1]) return text + 1;
    }
    return text;
  }

  std::vector<const OptionSpec *> specs_;
  std::vector<std::string> names_;
  std::string letters_;
  std::vector<option> longs_;
  std::vector<std::string> words_;
  std::vector<bool> negative_;  // of each word after the program's name
  std::vector<char *> argv_;
};

}  // namespace

std::span<const OptionSpec> CommonOptions() { return kCommon; }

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
  Reading reading(args, specs);
  CommandLine line;
  optind = 0;  // getopt_long starts afresh, whatever a reading before left
  opterr = 0;  // its errors are told here, in the tool's words
  std::string value;
  for (int c; (c = reading.Next(value)) != -1;) {
    if (c == 1) {
      line.operands.push_back(value);
      continue;
    }
    const OptionSpec *spec = reading.ByVal(c == '?' || c == ':' ? optopt : c);
    std::string error;
    if (c == ':') {
      error = "option --" + std::string(spec->name) + " needs a value";
    } else if (c == '?' && spec) {  // a value given to an option that takes none
      error = "option --" + std::string(spec->name) + " takes no value";
    } else if (c == '?' && optopt) {
      error = std::string("unknown option -") + static_cast<char>(optopt);
    } else if (c == '?') {
      const std::string word = reading.LastWord();
      error = (reading.Ambiguous(word) ? "ambiguous option " : "unknown option ") + word;
    }
    if (!error.empty()) {
      UsageError(command, error);
      return std::nullopt;
    }
    line.options[std::string(spec->name)] = value;
  }
  for (std::string &operand : reading.Rest()) line.operands.push_back(std::move(operand));
  return line;
}

}  // namespace quorvin::tool
