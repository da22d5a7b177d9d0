// QuorvinCreateW on Windows: names that the ANSI code page cannot spell
// (Cyrillic and CJK under code page 1252) open as QuorvinCreate opens the
// others: regular files only, shared with other readers and writers, and
// "lang.txt" of the current directory for a null name.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quorvin.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

const std::string kFile = PairRecord("Open", "Ouvrir");

void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path.string();
}

// Whether the ANSI code page spells `name` as it is.
bool AnsiSpells(const std::wstring &name) {
  BOOL lossy = FALSE;
  char ansi[MAX_PATH];
  const int n =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, ansi, sizeof ansi, nullptr, &lossy);
  return n > 0 && !lossy;
}

TEST(WidePaths, CyrillicAndCjkNamesOpen) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.directory() / L"Каталог");
  for (const wchar_t *name : {L"файл-ru.txt", L"翻訳-ja.txt", L"中文-zh.txt", L"Каталог\\язык.txt"}) {
    const std::filesystem::path path = directory.directory() / name;
    ASSERT_FALSE(AnsiSpells(path.wstring())) << "code page " << GetACP() << " spells the name";
    WriteFile(path, kFile);
    TranslationTable *table = QuorvinCreateW(path.c_str());
    EXPECT_STREQ(QuorvinFind(table, "Open"), "Ouvrir") << path.string();
    QuorvinDestroy(table);
  }
}

TEST(WidePaths, OpenAsQuorvinCreateOpens) {
  TempDirectory directory;
  const std::filesystem::path path = directory.directory() / L"файл.txt";
  WriteFile(path, kFile);
  // Another process writing the file does not keep it from loading.
  HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  TranslationTable *table = QuorvinCreateW(path.c_str());
  CloseHandle(writer);
  EXPECT_STREQ(QuorvinFind(table, "Open"), "Ouvrir");
  QuorvinDestroy(table);
  // Closed when the call returns: the file can go at once.
  table = QuorvinCreateW(path.c_str());
  EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
  QuorvinDestroy(table);

  std::filesystem::create_directory(directory.directory() / L"Каталог.txt");
  EXPECT_EQ(QuorvinCreateW((directory.directory() / L"Каталог.txt").c_str()), nullptr);
  EXPECT_EQ(QuorvinCreateW(path.c_str()), nullptr);  // gone
  EXPECT_EQ(QuorvinCreateW(L"CON"), nullptr);
}

TEST(WidePaths, NullOpensLangTxtOfTheCurrentDirectory) {
  TempDirectory directory;
  WriteFile(directory.directory() / L"lang.txt", kFile);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory.directory());
  TranslationTable *table = QuorvinCreateW(nullptr);
  std::filesystem::current_path(previous);
  EXPECT_STREQ(QuorvinFind(table, "Open"), "Ouvrir");
  QuorvinDestroy(table);
}

}  // namespace
}  // namespace quorvin::testing
