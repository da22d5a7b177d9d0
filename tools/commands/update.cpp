// quorvin update: a translation file brought up to date with a new POT
// file, by gettext's own merge (export-po, msgmerge, import-po).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "commands/commands.h"
#include "host/file_code_page.h"
#include "host/table_view.h"
#include "po/libgettextpo.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/temporary_files.h"
#include "support/temporary_names.h"

extern char **environ;

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin update ".
constexpr std::string_view kUsage[] = {"[--charset NAME] FILE TEMPLATE.pot"};

constexpr std::string_view kDescription = R"txt(
Brings the translation file FILE up to date with the English texts of TEMPLATE.pot (what `xgettext`
extracted from the application's sources), as gettext's tools would: FILE is exported as a PO file
(export-po), merged with the template by `msgmerge --previous`, and imported again (import-po) in
its place, in its own code page (or the one `--charset` names), which the new file names.

- A pair whose English text is still in the template keeps its translation (plural forms included)
and its comments.
- A new English text comes in with an empty translated block.
- A changed English text comes in with an empty translated block and, when `msgmerge` finds a
similar old text, its translation as a proposal in a `# fuzzy: TEXT` comment line before the English
block (`# fuzzy[K]:` for plural form K) and the old English text in `#| msgid TEXT`: the library
shows the English text until a translator puts the proposal in the translated block and deletes
those lines.
- A text that the application dropped leaves the table and stays at the end of the file in `#~`
comment lines, translation included.
- The options in force at the end of FILE are put in an options block at the top (a PO file cannot
carry them).

Prints what it did on standard output. Needs `msgmerge` (gettext) on the PATH.
)txt";

constexpr std::string_view kExitStatus = R"txt(
0, 1 when export-po or import-po left something out (reported), 2 when a file cannot be read or
written, `msgmerge` fails, or on a usage error.
)txt";

constexpr std::string_view kDetails = R"txt(
  $ quorvin update lang.txt messages.pot
  lang.txt: 9 translated, 3 fuzzy (proposals in "# fuzzy:" comments, not yet used), 4 untranslated, 2 no longer used (kept at the end of the file in "#~" comments).
)txt";

constexpr OptionSpec kOptions[] = {
    {"charset", 0, "NAME",
     "the code page of FILE, in place of the one its `:CHARSET:` block names (without one, and without "
     "`--charset`, CP1252); the updated file names it"}};

// Runs a program found on the PATH with `options`, then "--" and the
// `operands`, so that no operand (a file named "--version") can be read as an
// option; its output goes to standard error. Its exit status, or -1 with
// `error` set when it cannot be run. A signal that ends the tool ends it too.
int RunProgram(const std::vector<std::string> &options, const std::vector<std::string> &operands,
               std::string &error) {
  std::vector<char *> argv;
  for (const std::string &a : options) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(const_cast<char *>("--"));
  for (const std::string &a : operands) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // SIGXFSZ, which the tool ignores, has its default in the program.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Signals wait while the program starts, until the tool knows which
  // process to end with it; the program itself starts with the tool's own
  // mask.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  posix_spawnattr_setsigmask(&attributes, &before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) EndWithTheTool(pid);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (spawned != 0) {
    error = std::strerror(spawned);
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      EndWithTheTool(0);
      error = std::strerror(errno);
      return -1;
    }
  }
  EndWithTheTool(0);
  if (!WIFEXITED(status)) {
    error = "it was ended by signal " + std::to_string(WTERMSIG(status));
    return -1;
  }
  return WEXITSTATUS(status);
}

int RunTool(const char *name, const std::string &input, const std::string &output, const std::string &charset,
            const std::string &title_source = "", const std::string &input_of_export = "",
            const std::string &options = "") {
  CommandLine line;
  if (!options.empty()) line.options["options"] = options;
  if (!title_source.empty()) line.options["title-source"] = title_source;
  if (!title_source.empty()) line.options["own-file"] = input_of_export;
  if (!charset.empty()) line.options["charset"] = charset;
  line.options["output-file"] = output;
  line.operands.push_back(input);
  return FindCommand(name)->run(line);
}

// The messages that the application no longer has, in the merged PO file.
int CountObsolete(const std::string &po_path) {
  int obsolete = 0;
  PoProblems problems;
  po_file_t po = po_file_read(po_path.c_str(), CollectInto(problems));
  if (!po) return obsolete;
  po_message_iterator_t it = po_message_iterator(po, nullptr);
  while (po_message_t m = po_next_message(it)) {
    if (*po_message_msgid(m) && po_message_is_obsolete(m)) ++obsolete;
  }
  po_message_iterator_free(it);
  po_file_free(po);
  return obsolete;
}

// A directory for the intermediate PO files, `files`, removed when it goes,
// or when a signal ends the tool (temporary_files.h); one that an update
// killed earlier left behind goes too (temporary_names.h).
struct WorkDirectory {
  std::filesystem::path path;
  std::vector<std::string> files;
  int fd = -1;  // holds its lock
  explicit WorkDirectory(std::initializer_list<const char *> names) {
    const std::string temporary = std::filesystem::temp_directory_path().string();
    RemoveStaleTemporaries(temporary);
    std::string made;
    fd = MakeTemporary(temporary, "quorvin-update-", true, made);
    if (fd < 0) return;
    path = made;
    for (const char *name : names) RemoveAtExit(files.emplace_back((path / name).string()));
  }
  ~WorkDirectory() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    for (const std::string &file : files) ForgetAtExit(file);
    ForgetAtExit(path.string());
    ::close(fd);
  }
  WorkDirectory(const WorkDirectory &) = delete;
  WorkDirectory &operator=(const WorkDirectory &) = delete;
};

int Run(const CommandLine &line) {
  const std::string &file = line.operands[0];
  const std::string &pot = line.operands[1];
  if (access(pot.c_str(), R_OK) != 0) return CannotRead("update", pot, std::strerror(errno));
  // Exported in its own code page, or the one --charset names; imported
  // again in the same one, which the new file then names.
  const std::string given = line.Value("charset", "");
  const Table table = LoadTable(file);
  const std::string charset = table ? CodePageOf(line, *table).name : given;
  WorkDirectory work({"old.po", "merged.po"});
  if (work.path.empty())
    return Trouble("update", std::string("cannot make a work directory: ") + std::strerror(errno));
  const std::string old_po = (work.path / "old.po").string(), merged = (work.path / "merged.po").string();

  const int exported = RunTool("export-po", file, old_po, given);
  if (exported == kExitTrouble) return kExitTrouble;
  // A PO file cannot carry the options in force: they are given to import again.
  std::string scan_error;
  const std::optional<Scan> scan = ScanFile(file, scan_error);
  const std::string options = scan ? OptionWords(scan->options) : "";
  std::string error;
  const int merge =
      RunProgram({"msgmerge", "--quiet", "--previous", "--no-wrap", "-o", merged}, {old_po, pot}, error);
  if (merge != 0) {
    return Trouble("update", merge < 0 ? "cannot run msgmerge: " + error + " (it comes with gettext)"
                                       : "msgmerge failed on " + pot);
  }
  // import-po replaces the file all at once, or leaves it as it was.
  const int imported =
      RunTool("import-po", merged, file, charset, pot + " (quorvin update " + file + ")", file, options);
  if (imported == kExitTrouble) return kExitTrouble;
  // What the new file holds: a message of the template that import-po left
  // out (a character that its code page lacks) is in none of the counts.
  const std::optional<Scan> updated = ScanFile(file, error);
  const MessageCounts c = updated ? CountMessages(*updated) : MessageCounts{};
  std::printf(
      "%s: %zu translated, %zu fuzzy (proposals in \"# fuzzy:\" comments, not yet used), %zu untranslated",
      file.c_str(), c.translated, c.fuzzy, c.untranslated);
  if (const int obsolete = CountObsolete(merged))
    std::printf(", %d no longer used (kept at the end of the file in \"#~\" comments)", obsolete);
  std::printf(".\n");
  return exported == kExitFindings || imported == kExitFindings ? kExitFindings : kExitOk;
}

}  // namespace

constinit const Command kUpdateCommand = {"update",
                                          "FILE TEMPLATE.pot",
                                          "merge the English texts of a new POT file",
                                          kUsage,
                                          kDescription,
                                          kOptions,
                                          "",
                                          kExitStatus,
                                          kDetails,
                                          2,
                                          2,
                                          "give a translation file and a POT file",
                                          Run};

}  // namespace quorvin::tool
