/*
 * Checks the library against gettext catalogues. ReadCatalogue takes the messages from a .mo file;
 * ConvertAll turns each catalogue into a translation file through msgunfmt and import-po, and
 * LoadTables loads the results. AccountForLeftOut then compares the messages that a table lacks
 * with those import-po reported. The steps share files named by the catalogue's index, so
 * ConvertAll must run first and the order of the catalogues must not change between steps.
 */
#include "tool/catalogue_check.h"

#include <fcntl.h>
#include <iconv.h>
#include <libintl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>

#include "plural/rule.h"
#include "support/gettext_check.h"

extern char **environ;

namespace quorvin::testing {
namespace {

namespace fs = std::filesystem;

// Starts a program with its standard error to `err`; its process, or -1.
pid_t Start(const std::vector<std::string> &args, const fs::path &err) {
  // The pointers refer to the strings in `args`, which outlive the spawn call. posix_spawn does
  // not search PATH, so the first argument has to be a path.
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// One catalogue as a translator converts it: msgunfmt, then import-po,
// which reports what it leaves out (with status 1).
constexpr const char kConvert[] =
    "\"$1\" -o \"$4\" \"$3\" && { \"$2\" import-po --charset UTF-8 -o \"$5\" \"$4\"; [ $? -le 1 ]; }";

// Has to match import-po's wording. A line worded otherwise but still saying "left out" counts as
// another reason, which makes AccountForLeftOut return false.
constexpr const char kLongText[] = "left out: it has more than 254 bytes without a space";

}  // namespace

std::optional<Catalogue> ReadCatalogue(const fs::path &path) {
  const std::optional<std::string> mo = ReadFile(path);
  if (!mo) return std::nullopt;
  Catalogue catalogue;
  catalogue.path = path;
  catalogue.language = path.parent_path().parent_path().filename().string();
  catalogue.domain = path.stem().string();
  std::string header;
  const bool read = ForEachMoMessage(*mo, [&](std::string_view original, std::string_view translation) {
    // The entry with an empty original is the catalogue's header, so it is kept aside and not
    // counted as a message.
    if (original.empty()) {
      header = translation;
      return true;
    }
    MoMessage m;
    // An original of "menu", 0x04, "Open" gives the context "menu" and leaves "Open". The context
    // has to come off first, since the msgid runs from the start of what remains up to the NUL
    // before the plural.
    const std::size_t separator = original.find('\x04');
    if (separator != std::string_view::npos) {
      m.context = std::string(original.substr(0, separator));
      original.remove_prefix(separator + 1);
    }
    const std::size_t nul = original.find('\0');
    m.msgid = std::string(original.substr(0, nul));
    if (nul != std::string_view::npos) m.msgid_plural = std::string(original.substr(nul + 1));
    catalogue.messages.push_back(std::move(m));
    return true;
  });
  if (!read) return std::nullopt;
  // Keeps the count as read, so that AccountForLeftOut can tell whether `messages` has been cut
  // down since.
  catalogue.file_messages = catalogue.messages.size();
  catalogue.plural_forms = HeaderField(header, "Plural-Forms");
  const std::string content_type = HeaderField(header, "Content-Type").value_or("");
  const std::size_t at = content_type.find("charset=");
  // In "text/plain; charset=UTF-8" the name starts at 12 + 8 = 20. With no delimiter after it, the
  // length wraps to a huge value and substr stops at the end of the string.
  catalogue.charset = at == std::string::npos
                          ? "ASCII"
                          : content_type.substr(at + 8, content_type.find_first_of(" \t;", at + 8) - at - 8);
  if (catalogue.plural_forms) {
    PluralRule rule;
    catalogue.rule_parses = ParsePluralForms(catalogue.plural_forms->data(), catalogue.plural_forms->size(),
                                             rule) == PluralRuleStatus::kParsed;
    if (catalogue.rule_parses) catalogue.nplurals = rule.nplurals;
    ReleasePluralRule(rule);
  }
  return catalogue;
}

// Text of ASCII bytes alone comes back unchanged without asking iconv, even if the charset's name
// is unknown to it. Otherwise an unknown charset or bytes that do not convert give nullopt.
std::optional<std::string> ToUtf8(const std::string &text, const std::string &charset) {
  if (strcasecmp(charset.c_str(), "UTF-8") == 0 ||
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return text;
  }
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 4, '\0');
  char *in = const_cast<char *>(text.data());
  char *to = out.data();
  std::size_t in_left = text.size(), out_left = out.size();
  const bool ok = iconv(cd, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // out_left is the unused room. One Latin-1 byte 0xE9 gets 1 * 4 + 4 = 8 bytes, uses 2 and leaves
  // 6, so the string shrinks to 2.
  out.resize(out.size() - out_left);
  return out;
}

std::string Shown(const char *text) {
  std::string out = "\"";
  for (const char *p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += *p;
    } else if (c < 0x20) {
      char escape[8];
      // Three octal digits at all times, so a digit that follows in the text cannot be read as
      // part of the escape: a newline before "7" shows as \0127.
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    } else {
      out += *p;
    }
  }
  return out + "\"";
}

bool ConvertAll(const std::vector<Catalogue> &catalogues, const WorkFiles &files, const std::string &msgunfmt,
                const std::string &quorvin) {
  constexpr std::size_t kJobs = 4;
  std::error_code error;
  fs::remove_all(files.root, error);
  fs::create_directories(files.mo_dir);
  fs::create_directories(files.po_dir);
  std::map<pid_t, std::size_t> running;
  bool failed = false;
  // Waits for whichever child ends first and finds its catalogue by process id. The script already
  // accepts import-po's status 1, so a nonzero status here is a real failure, as is death by a
  // signal.
  auto finish_one = [&] {
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid < 0) return;
    const std::size_t i = running[pid];
    running.erase(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::cerr << "converting " << catalogues[i].path
                << " failed: " << ReadFile(files.Converted(i, ".err")).value_or("") << "\n";
      failed = true;
    }
  };
  for (std::size_t i = 0; i < catalogues.size(); ++i) {
    fs::copy_file(catalogues[i].path, files.Mo(i), fs::copy_options::overwrite_existing, error);
    // Frees a slot before the next start, so at most kJobs conversions run at once.
    if (running.size() == kJobs) finish_one();
    // The "sh" after the script becomes $0, so msgunfmt is $1, quorvin $2, the catalogue $3, and
    // the .po and .txt outputs $4 and $5. Passed as arguments, paths with spaces need no quoting
    // here.
    const pid_t pid = Start({"/bin/sh", "-c", kConvert, "sh", msgunfmt, quorvin, catalogues[i].path.string(),
                             files.Converted(i, ".po").string(), files.Converted(i, ".txt").string()},
                            files.Converted(i, ".err"));
    if (error || pid < 0) {
      std::cerr << "cannot convert " << catalogues[i].path << "\n";
      while (!running.empty()) finish_one();
      return false;
    }
    running[pid] = i;
  }
  while (!running.empty()) finish_one();
  return !failed;
}

// Tables loaded before a failure stay in `tables`, and releasing them is left to the caller.
bool LoadTables(std::size_t count, const WorkFiles &files, std::vector<TranslationTable *> &tables) {
  for (std::size_t i = 0; i < count; ++i) {
    TranslationTable *table = QuorvinCreate(files.Converted(i, ".txt").c_str());
    if (!table) {
      std::cerr << "QuorvinCreate failed on " << files.Converted(i, ".txt") << "\n";
      return false;
    }
    tables.push_back(table);
    bindtextdomain(WorkFiles::Domain(i).c_str(), files.root.c_str());
  }
  return true;
}

LeftOut ReadLeftOut(std::size_t i, const WorkFiles &files) {
  LeftOut left_out;
  std::istringstream lines(ReadFile(files.Converted(i, ".err")).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    // kLongText itself contains "left out", so it has to be tested first.
    if (line.find(kLongText) != std::string::npos) {
      ++left_out.long_texts;
    } else if (line.find("left out") != std::string::npos) {
      left_out.other.push_back(line);
    }
  }
  return left_out;
}

bool AccountForLeftOut(std::size_t i, const Catalogue &c, const TranslationTable *table,
                       const WorkFiles &files, std::vector<std::size_t> &left_out) {
  const LeftOut reported = ReadLeftOut(i, files);
  for (const std::string &line : reported.other) std::cerr << c.path.string() << ": " << line << "\n";
  for (std::size_t m = 0; m < c.messages.size(); ++m) {
    const std::optional<std::string> key = ToUtf8(c.messages[m].Key(), c.charset);
    if (!key) continue;  // a message that no UTF-8 host can look up
    // A table that holds the key answers other than the caller's English text.
    const std::size_t separator = key->find('\x04');
    // QuorvinFind answers a missing key with the caller's own pointer, past any context. For
    // "menu", 0x04, "Open" that is offset 5. Comparing pointers, not text, keeps a translation
    // equal to its English from looking missing.
    const char *english = key->c_str() + (separator == std::string::npos ? 0 : separator + 1);
    if (QuorvinFind(table, key->c_str()) != english) continue;
    left_out.push_back(m);
    std::cout << "left out of " << c.path.string() << " (" << c.language
              << "), more than 254 bytes without a "
              << "space: "
              << (c.messages[m].context ? "context " + Shown(c.messages[m].context->c_str()) + ", " : "")
              << "msgid " << Shown(c.messages[m].msgid.substr(0, 60).c_str()) << "\n";
  }
  const bool every_message = c.messages.size() == c.file_messages;
  // With all messages of the file at hand the counts must agree; with only some of them, the
  // missing ones may be fewer than reported but not more. If 3 were reported, a shortened list
  // with 1 missing passes and one with 4 fails.
  if (every_message ? left_out.size() != reported.long_texts : left_out.size() > reported.long_texts) {
    std::cerr << c.path.string() << ": " << left_out.size() << " messages missing from the table, "
              << reported.long_texts << " reported left out for their long texts\n";
    return false;
  }
  // A message left out for another reason fails the catalogue even when the counts agree.
  return reported.other.empty();
}

std::vector<unsigned long> Numbers() {
  std::vector<unsigned long> numbers;
  for (unsigned long n = 0; n <= 200; ++n) numbers.push_back(n);
  for (unsigned long n = 1000; n <= 1010; ++n) numbers.push_back(n);
  for (std::uint64_t n : {1000001ull, 2147483647ull, 4294967295ull, 4294967296ull, 18446744073709551615ull}) {
    // Where unsigned long has 32 bits, this drops 4294967296 and 18446744073709551615, which a
    // cast would turn into 0 and 4294967295, both already in the list.
    if (n <= ULONG_MAX) numbers.push_back(static_cast<unsigned long>(n));
  }
  return numbers;
}

}  // namespace quorvin::testing
