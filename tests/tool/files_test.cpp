// How every command treats its files: writes that fail leave the target as
// it was and say why, standard output is checked, every input (a path,
// "-", a directory, a missing, empty or binary file) is read alike, and a
// signal that ends the tool leaves none of its temporaries.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

namespace fs = std::filesystem;

// A directory of its own for each test, with the files the commands read.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvin-files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "tmp");
    std::string lang, po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int i = 0; i < 100; ++i) {  // big enough to pass a 1 KiB file size limit
      lang += ":ENGLISH:\nMessage number " + std::to_string(i) + "\n\n:TRANSLATED:\nMessage " +
              std::to_string(i) + "\n\n";
      po += "msgid \"Message number " + std::to_string(i) + "\"\nmsgstr \"Message " + std::to_string(i) +
            "\"\n\n";
    }
    Write("lang.txt", lang);
    Write("lang.po", po);
  }
  void TearDown() override {
    RunShell("chmod -R u+rwx '" + dir_.string() + "' 2>/dev/null");
    fs::remove_all(dir_);
  }

  fs::path Path(const std::string &name) const { return dir_ / "work" / name; }
  void Write(const std::string &name, const std::string &bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  // Runs `script` with sh in the work directory, $Q naming the tool.
  ToolRun Sh(const std::string &script) const {
    const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
    const int status =
        RunShell("cd '" + (dir_ / "work").string() + "' && export TMPDIR='" + (dir_ / "tmp").string() +
                 "' && Q='" QUORVIN_TOOL "' && { " + (script.empty() ? ":" : script) + "\n} >'" + out +
                 "' 2>'" + err + "' </dev/null");
    return {status, ReadFile(out), ReadFile(err)};
  }

  // Every file under the work directory, with its bytes.
  std::set<std::pair<std::string, std::string>> Listing() const {
    std::set<std::pair<std::string, std::string>> files;
    for (const auto &entry : fs::recursive_directory_iterator(dir_ / "work")) {
      files.emplace(entry.path().string(), entry.is_regular_file() ? ReadFile(entry.path().string()) : "");
    }
    return files;
  }

  fs::path dir_;
};

// The commands that write a file, each with its input.
const std::vector<std::pair<std::string, std::string>> kWriters = {{"export-po", "lang.txt"},
                                                                   {"import-po", "lang.po"}};

TEST_F(Files, AFailedWriteLeavesTheTargetAsItWasAndSaysWhy) {
  struct Case {
    const char *name;
    std::string setup;    // shell commands run first
    std::string target;   // of -o
    std::string wrapper;  // "%" stands for the command
    std::string reason;
  };
  const Case cases[] = {
      // A file size limit fails the write part of the way, as a full file
      // system does (SIGXFSZ at its default, below, which would end the tool).
      {"file size limit", "echo old >out", "out", "(ulimit -f 1; %)", "File too large"},
      {"a device that is full", "", "/dev/full", "%", "No space left on device"},
      {"a parent that is a file", "echo old >file", "file/out", "%", "Not a directory"},
      {"a parent that is gone", "", "gone/out", "%", "No such file or directory"},
      {"a directory", "mkdir dir", "dir", "%", "Is a directory"},
      {"a read-only directory", "mkdir ro && echo old >ro/out && chmod 555 ro", "ro/out", "%",
       "Permission denied"},
  };
  // As a login shell starts the tool, whatever this test was started with:
  // a shell cannot set back a signal that it was started with ignored.
  std::signal(SIGXFSZ, SIG_DFL);
  for (const auto &[command, input] : kWriters) {
    for (const Case &c : cases) {
      SCOPED_TRACE(command + ": " + c.name);
      ASSERT_EQ(Sh(c.setup).status, 0);
      if (c.reason == "Permission denied" && ::access(Path("ro").c_str(), W_OK) == 0) {
        std::cout << "[ skipped  ] " << c.name << ": permissions do not hold for this user\n";
      } else {
        const auto before = Listing();
        std::string run = c.wrapper;
        run.replace(run.find('%'), 1, "\"$Q\" " + command + " " + input + " -o " + c.target);
        const ToolRun result = Sh(run);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "quorvin " + command + ": cannot write " + c.target + ": " + c.reason + "\n");
        EXPECT_EQ(Listing(), before);  // the target as it was, and no temporary left
      }
      Sh("chmod -R u+w . && rm -rf out file dir ro");
    }
  }
}

TEST_F(Files, ASignalThatEndsUpdateEndsItsMsgmergeAndLeavesNoTemporary) {
  // A msgmerge that says it has started, then waits to be ended.
  fs::create_directories(dir_ / "bin");
  const fs::path fake = dir_ / "bin" / "msgmerge";
  std::ofstream(fake) << "#!/bin/sh\necho $$ >started\nexec sleep 60\n";
  fs::permissions(fake, fs::perms::owner_all);
  Write("lang.pot", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");
  const std::string started = Path("started").string();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove(started);
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {  // as a shell runs a program in the foreground
      const std::string path = (dir_ / "bin").string() + ":" + std::getenv("PATH");
      if (::chdir(Path("").c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) ::_exit(127);
      ::setenv("PATH", path.c_str(), 1);
      ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
      for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
      ::execl(QUORVIN_TOOL, "quorvin", "update", "lang.txt", "lang.pot", static_cast<char *>(nullptr));
      ::_exit(127);
    }
    for (int waited = 0; ReadFile(started).empty() && waited < 1000; ++waited) ::usleep(10000);
    const pid_t msgmerge = std::atoi(ReadFile(started).c_str());
    ASSERT_GT(msgmerge, 0) << "msgmerge did not start";
    ::kill(tool, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_NE(::kill(msgmerge, 0), 0) << "msgmerge still runs";
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    EXPECT_EQ(ReadFile(Path("lang.txt").string()).substr(0, 9), ":ENGLISH:");  // as it was
  }
}

TEST_F(Files, AWriteReplacesTheFileALinkPointsToAndKeepsItsMode) {
  for (const auto &[command, input] : kWriters) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Sh("rm -rf real link new && echo old >real && chmod 640 real && ln -s real link").status, 0);
    EXPECT_EQ(Sh("\"$Q\" " + command + " " + input + " -o link").status, 0);
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_NE(ReadFile(Path("real").string()), "old\n");
    EXPECT_EQ(fs::status(Path("real")).permissions(), fs::perms(0640));
    // A new file gets the mode that the umask gives; --output is -o too.
    EXPECT_EQ(Sh("umask 027 && \"$Q\" " + command + " " + input + " --output new").status, 0);
    EXPECT_EQ(fs::status(Path("new")).permissions(), fs::perms(0640));
    // "-" is standard output, never a file named "-".
    const ToolRun out = Sh("\"$Q\" " + command + " " + input + " -o -");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, ReadFile(Path("new").string()));
    EXPECT_FALSE(fs::exists(Path("-")));
  }
}

TEST_F(Files, AFailedWriteToStandardOutputIsExitStatus2) {
  const std::vector<std::string> commands = {"check --stats lang.txt",
                                             "dump lang.txt",
                                             "find lang.txt 'Message number 1'",
                                             "format lang.txt 'Message number 1'",
                                             "export-po lang.txt",
                                             "export-po lang.txt -o -",
                                             "import-po lang.po",
                                             "--help",
                                             "help dump",
                                             "--version"};
  for (const std::string &command : commands) {
    const ToolRun run = Sh("\"$Q\" " + command + " >/dev/full");
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_TRUE(run.err.ends_with("cannot write standard output: No space left on device\n"))
        << command << "\n"
        << run.err;
  }
}

TEST_F(Files, EveryCommandReadsItsInputsAlike) {
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919 + 13) % 251);
  Write("binary", binary);
  Write("empty", "");
  std::filesystem::create_directory(Path("dir"));
  struct Command {
    std::string name, before, after;  // the words before and after the file
    std::string stdin_file;           // what "-" reads
  };
  const Command commands[] = {
      {"check", "check", "", "lang.txt"},
      {"dump", "dump", "", "lang.txt"},
      {"find", "find", "'Message number 1'", "lang.txt"},
      {"format", "format", "'Message number 1'", "lang.txt"},
      {"export-po", "export-po", "", "lang.txt"},
      {"import-po", "import-po", "", "lang.po"},
  };
  struct Input {
    std::string operand;
    std::string reason;  // of "cannot read", or empty when the command reads it
  };
  const Input inputs[] = {{"missing", "No such file or directory"},
                          {"dir", "Is a directory"},
                          {"-", ""},
                          {"empty", ""},
                          {"binary", ""}};
  for (const Command &c : commands) {
    for (const Input &in : inputs) {
      SCOPED_TRACE(c.name + " " + in.operand);
      const ToolRun run = Sh("\"$Q\" " + c.before + " " + in.operand + " " + c.after + " <" + c.stdin_file);
      if (!in.reason.empty()) {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "quorvin " + c.name + ": cannot read " + in.operand + ": " + in.reason + "\n");
      } else if (in.operand == "-") {  // as the file itself, but for its name
        const ToolRun file = Sh("\"$Q\" " + c.before + " " + c.stdin_file + " " + c.after);
        std::string out = run.out;
        for (std::size_t at; (at = out.find("<stdin>")) != std::string::npos;)
          out.replace(at, 7, c.stdin_file);
        EXPECT_EQ(out, file.out);
        EXPECT_EQ(run.status, file.status);
      } else if (c.name == "import-po" && in.operand == "binary") {
        // No PO file: a short list of libgettextpo's errors, then the count.
        EXPECT_EQ(run.status, 2);
        EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 22);
        EXPECT_TRUE(run.err.ends_with("quorvin import-po: cannot read binary: it is not a valid PO file\n"))
            << run.err;
      } else {
        EXPECT_LE(run.status, 1) << run.err;
      }
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));  // standard input was kept there, and removed
}

TEST_F(Files, StandardInputIsNamedAsCompilersNameIt) {
  Write("bad.txt", ":ENGLISH:\nHello\n:TRANSLATED:\nBonjour\n\n");
  const ToolRun run = Sh("\"$Q\" check - <bad.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\n<stdin>:3: error: header line read as text"), std::string::npos) << run.out;
}

TEST_F(Files, QuietLeavesWarningsOutAndKeepsErrors) {
  Write("mixed.txt", ":ENGLISH:\nLost\n\n:ENGLISH:\nHello\n:TRANSLATED:\nBonjour\n\n");
  const ToolRun loud = Sh("\"$Q\" check mixed.txt");
  const ToolRun quiet = Sh("\"$Q\" check -q mixed.txt");
  EXPECT_NE(loud.out.find("warning:"), std::string::npos) << loud.out;
  EXPECT_EQ(quiet.out.find("warning:"), std::string::npos) << quiet.out;
  EXPECT_NE(quiet.out.find("error:"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.status, loud.status);

  Write("arrow.po", "# Go on \xE2\x86\x92\nmsgid \"Next\"\nmsgstr \"\"\n");
  const ToolRun import = Sh("\"$Q\" import-po --quiet arrow.po");
  EXPECT_EQ(import.status, 1);  // the message is still left out: its comment's arrow is not in CP1252
  EXPECT_EQ(import.err, "");
}

}  // namespace
}  // namespace quorvin::testing
