// The tool's temporary files go when the program ends, by exit or by any
// signal that ends it, unless the tool let them go first; a program that
// the tool runs is ended with it.
#include "support/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

namespace fs = std::filesystem;

struct Ending {
  const char *name;
  int signal;   // 0: exit()
  bool forget;  // ForgetAtExit before the end
  bool remains;
};

TEST(TemporaryFiles, AreRemovedAtTheEndUnlessForgotten) {
  const Ending endings[] = {
      {"exit", 0, false, false},
      {"SIGTERM", SIGTERM, false, false},
      {"SIGINT", SIGINT, false, false},
      {"SIGHUP", SIGHUP, false, false},
      {"SIGQUIT", SIGQUIT, false, false},
      {"SIGPIPE", SIGPIPE, false, false},
      {"SIGALRM", SIGALRM, false, false},
      {"SIGUSR1", SIGUSR1, false, false},
      {"SIGXCPU", SIGXCPU, false, false},
      {"SIGABRT", SIGABRT, false, false},
      {"forgotten, then exit", 0, true, true},
      {"forgotten, then SIGTERM", SIGTERM, true, true},
  };
  for (const Ending &e : endings) {
    TempFile file("bytes", "temporary");
    const std::string path = file.path();
    const fs::path directory = file.directory() / "work";
    fs::create_directory(directory);
    std::ofstream(directory / "inside") << "bytes";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As a shell starts a program in the foreground, whatever this test
      // was started with (a shell without job control ignores SIGINT in
      // the background, and the tool leaves an ignored signal ignored).
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT}) std::signal(s, SIG_DFL);
      tool::RemoveAtExit(path);
      tool::RemoveDirectoryAtExit(directory.string());
      tool::RemoveAtExit((directory / "inside").string());  // recorded after its directory
      if (e.forget) {
        tool::ForgetAtExit(path);
        tool::ForgetAtExit(directory.string());
        tool::ForgetAtExit((directory / "inside").string());
      }
      if (e.signal) std::raise(e.signal);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (e.signal) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.signal)
          << e.name;  // ended as the signal ends it
    }
    EXPECT_EQ(fs::exists(path), e.remains) << e.name;
    EXPECT_EQ(fs::exists(directory), e.remains) << e.name;
  }
}

TEST(TemporaryFiles, AProgramThatTheToolRunsEndsWithItBeforeTheFilesGo) {
  TempFile file("", "ended");
  const std::string ended = file.path();
  const pid_t tool = ::fork();
  ASSERT_GE(tool, 0);
  if (tool == 0) {
    std::signal(SIGTERM, SIG_DFL);
    int ready[2];
    if (::pipe(ready) != 0) ::_exit(1);
    const pid_t program = ::fork();
    if (program == 0) {
      if (::chdir(fs::path(ended).parent_path().c_str()) != 0) ::_exit(1);
      std::signal(SIGTERM, [](int) {
        std::ofstream("ended-by-sigterm");  // in the test's directory: its own proof
        ::_exit(0);
      });
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    char byte;
    if (::read(ready[0], &byte, 1) != 1) ::_exit(1);
    tool::EndWithTheTool(program);
    tool::RemoveAtExit(ended);
    std::raise(SIGTERM);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(tool, &status, 0), tool);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(fs::exists(fs::path(ended).parent_path() / "ended-by-sigterm"));  // before the tool went
  EXPECT_FALSE(fs::exists(ended));
}

}  // namespace
}  // namespace quorvin::testing
