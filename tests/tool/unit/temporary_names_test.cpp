// What a tool ended by SIGKILL leaves is removed by a later run: only the
// tool's own temporaries, only when they are stale (no tool holds them, and
// they have not changed for a while), and whatever else is in the
// directory stays.
#include "support/temporary_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the file look untouched for two minutes.
void Age(const fs::path &path) {
  const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(TemporaryNames, AreTheToolsOwnForms) {
  for (const char *name :
       {".lang.txt.quorvin-Ab12Cd", ".x.quorvin-000000", "quorvin-input-Xy34Zw", "quorvin-update-Qr56St"}) {
    EXPECT_TRUE(tool::IsTemporaryName(name)) << name;
  }
  for (const char *name :
       {"lang.txt", ".lang.txt.quorvin-Ab12C", ".lang.txt.quorvin-Ab12C!", "lang.txt.quorvin-Ab12Cd",
        ".quorvin-Ab12Cd", "quorvin-input-", "quorvin-test-1-2", ".lang.txt.Ab12Cd"}) {
    EXPECT_FALSE(tool::IsTemporaryName(name)) << name;
  }
}

TEST(TemporaryNames, OnlyStaleTemporariesAreRemoved) {
  TempFile file("translations\n", "lang.txt");
  const fs::path folder = file.directory();
  struct Entry {
    const char *name;
    bool aged;
    bool removed;
  };
  const Entry entries[] = {
      {".lang.txt.quorvin-Ab12Cd", true, true},
      {"quorvin-input-Xy34Zw", true, true},
      {".lang.txt.quorvin-Fresh1", false, false},  // may be a tool's that is about to lock it
      {"lang.txt.bak", true, false},
      {".lang.txt.quorvin-ab", true, false},
  };
  for (const Entry &e : entries) {
    std::ofstream(folder / e.name) << "bytes";
    if (e.aged) Age(folder / e.name);
  }
  // A work directory of an update, with its files.
  fs::create_directory(folder / "quorvin-update-Qr56St");
  std::ofstream(folder / "quorvin-update-Qr56St" / "old.po") << "po";
  Age(folder / "quorvin-update-Qr56St");
  // A link with a temporary's name, to a file that must stay.
  fs::create_symlink("lang.txt", folder / ".lang.txt.quorvin-Link12");
  Age(folder / ".lang.txt.quorvin-Link12");
  // One that a running tool holds.
  std::ofstream(folder / ".lang.txt.quorvin-Held12") << "bytes";
  Age(folder / ".lang.txt.quorvin-Held12");
  const int held = ::open((folder / ".lang.txt.quorvin-Held12").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  tool::RemoveStaleTemporaries(folder.string());
  for (const Entry &e : entries) EXPECT_EQ(fs::exists(folder / e.name), !e.removed) << e.name;
  EXPECT_FALSE(fs::exists(folder / "quorvin-update-Qr56St"));
  EXPECT_TRUE(fs::is_symlink(folder / ".lang.txt.quorvin-Link12"));
  EXPECT_TRUE(fs::exists(folder / ".lang.txt.quorvin-Held12"));
  EXPECT_EQ(Contents(file.path()), "translations\n");
  ::close(held);
}

TEST(TemporaryNames, ATemporaryIsHeldWhileItsToolRunsAndStaleOnceItIsKilled) {
  TempFile file("", "lang.txt");
  const fs::path folder = file.directory();
  int made[2];
  ASSERT_EQ(::pipe(made), 0);
  const pid_t tool = ::fork();
  ASSERT_GE(tool, 0);
  if (tool == 0) {
    std::string path;
    if (tool::MakeTemporary(folder.string(), ".lang.txt.quorvin-", false, path) < 0) ::_exit(1);
    (void)!::write(made[1], path.c_str(), path.size());
    for (;;) ::pause();
  }
  char buffer[4096];
  const ssize_t length = ::read(made[0], buffer, sizeof buffer);
  ASSERT_GT(length, 0);
  const fs::path temporary(std::string(buffer, static_cast<std::size_t>(length)));
  EXPECT_TRUE(tool::IsTemporaryName(temporary.filename().string()));
  Age(temporary);
  tool::RemoveStaleTemporaries(folder.string());
  EXPECT_TRUE(fs::exists(temporary)) << "removed while its tool runs";
  ::kill(tool, SIGKILL);
  ASSERT_EQ(::waitpid(tool, nullptr, 0), tool);
  EXPECT_TRUE(fs::exists(temporary));  // what SIGKILL leaves
  tool::RemoveStaleTemporaries(folder.string());
  EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
}  // namespace quorvin::testing
