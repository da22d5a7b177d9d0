// Switching language while other threads format: quorvin::language, and the
// recipe of docs/applications.md for C hosts (a reader-writer lock of the
// host's), each with threads formatting and looking up while one thread
// switches between two tables again and again. Every message must come
// whole from one of the two languages; and switches must go through while
// many threads format without pause, which a lock that prefers readers
// (glibc's, unless told otherwise) does not let them. The ThreadSanitizer
// build runs these.
//
// The lock is what makes this safe. Without it (a switch that only does
// `Quorvin_Global_Object = next; QuorvinDestroy(previous);`), ThreadSanitizer
// reports a data race between that write and the read of the global object
// in QuorvinFormatV, and then one between QuorvinDestroy's free and the
// formatting thread's read of the table; AddressSanitizer reports the same
// as a heap-use-after-free.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
# include <windows.h>
#else
# include <pthread.h>
#endif

#include "quorvin.h"
#include "quorvin.hpp"
#include "support/designated_table.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

constexpr int kFormatters = 4;
constexpr int kSwitches = 1000;

const Pairs kFrench = {{"A=%1:s B=%2:d", "B=%2:d A=%1:s"}, {"Open", "Ouvrir"}};
const Pairs kGerman = {{"A=%1:s B=%2:d", "[%1:s|%2:d]"}, {"Open", "Öffnen"}};

bool IsOneOf(const std::string &message, const char *french, const char *german) {
  return message == french || message == german;
}

// Runs `formatter` on kFormatters threads until `switcher`, on one more
// thread, has made its switches; returns how many results were wrong.
template <class Formatter, class Switcher> int FormatWhileSwitching(Formatter formatter, Switcher switcher) {
  std::atomic<bool> switching{true};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kFormatters; ++t) {
    threads.emplace_back([&, t] {
      int i = 0;
      do {
        if (!formatter(t, i++)) ++wrong;
      } while (switching.load());
    });
  }
  switcher();
  switching = false;
  for (auto &thread : threads) thread.join();
  return wrong.load();
}

TEST(ConcurrencyLanguageSwitch, LanguageSwitchesWhileThreadsFormat) {
  TempFile french(TranslationFile(kFrench), "fr.txt");
  TempFile german(TranslationFile(kGerman), "de.txt");
  language ui;
  ASSERT_TRUE(ui.switch_to(french.path()));

  int wrong = FormatWhileSwitching(
      [&ui](int t, int i) {
        const std::string x = std::to_string(t);
        if (i % 2) return IsOneOf(ui.find("Open"), "Ouvrir", "Öffnen");
        char line[32];
        const std::size_t length = ui.format_to(line, "A=%1:s B=%2:d", x, i);
        const std::string french_message = "B=" + std::to_string(i) + " A=" + x;
        const std::string german_message = "[" + x + "|" + std::to_string(i) + "]";
        return IsOneOf(ui.format("A=%1:s B=%2:d", x, i), french_message.c_str(), german_message.c_str()) &&
               length == std::string(line).size() &&
               IsOneOf(line, french_message.c_str(), german_message.c_str());
      },
      [&] {
        for (int s = 0; s < kSwitches; ++s) {
          ASSERT_TRUE(ui.switch_to(s % 2 ? french.path() : german.path()));
          if (s % 50 == 0) {
            ASSERT_FALSE(ui.switch_to("/nonexistent/quorvin/lang.txt"));
          }
        }
      });
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ui.find("Open"), "Ouvrir");  // the last switch's language
}

// The C recipe of docs/applications.md, with the host platform's reader-writer lock:
// on glibc, one that prefers the writer.
#ifdef _WIN32
SRWLOCK language_lock = SRWLOCK_INIT;
void LockShared() { AcquireSRWLockShared(&language_lock); }
void UnlockShared() { ReleaseSRWLockShared(&language_lock); }
void LockExclusive() { AcquireSRWLockExclusive(&language_lock); }
void UnlockExclusive() { ReleaseSRWLockExclusive(&language_lock); }
#else
pthread_rwlock_t language_lock;
// The recipe's StartLanguages: a lock that lets no reader in while a
// switch waits.
void StartLanguages() {
  pthread_rwlockattr_t attributes;
  pthread_rwlockattr_init(&attributes);
# ifdef __GLIBC__
  pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
# endif
  pthread_rwlock_init(&language_lock, &attributes);
  pthread_rwlockattr_destroy(&attributes);
}
const bool language_lock_started = (StartLanguages(), true);
void LockShared() { pthread_rwlock_rdlock(&language_lock); }
void UnlockShared() { pthread_rwlock_unlock(&language_lock); }
void LockExclusive() { pthread_rwlock_wrlock(&language_lock); }
void UnlockExclusive() { pthread_rwlock_unlock(&language_lock); }
#endif

int Say(char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  LockShared();
  int length = QuorvinFormatV(out, size, english, args);
  UnlockShared();
  va_end(args);
  return length;
}

int SwitchLanguage(const char *file_name) {
  TranslationTable *next = QuorvinCreate(file_name);  // loaded before the lock
  if (!next) return 0;
  LockExclusive();
  TranslationTable *previous = Quorvin_Global_Object;
  Quorvin_Global_Object = next;
  UnlockExclusive();
  QuorvinDestroy(previous);  // no thread can reach it now
  return 1;
}

TEST(ConcurrencyLanguageSwitch, TheCRecipeSwitchesWhileThreadsFormat) {
  TempFile french(TranslationFile(kFrench), "fr.txt");
  TempFile german(TranslationFile(kGerman), "de.txt");
  ASSERT_EQ(Quorvin_Global_Object, nullptr);

  int wrong = FormatWhileSwitching(
      [](int t, int i) {
        char message[32];
        const int length = Say(message, sizeof message, "A=%1:s B=%2:d", "x", t);
        const std::string french_message = "B=" + std::to_string(t) + " A=x";
        const std::string german_message = "[x|" + std::to_string(t) + "]";
        // English before the first switch; a lookup reads its text under the lock.
        const std::string english_message = "A=x B=" + std::to_string(t);
        bool ok =
            length == static_cast<int>(std::string(message).size()) &&
            (IsOneOf(message, french_message.c_str(), german_message.c_str()) || message == english_message);
        if (i % 2) {
          LockShared();
          const char *open = QuorvinFind(Quorvin_Global_Object, "Open");
          ok = ok && (IsOneOf(open, "Ouvrir", "Öffnen") || std::string(open) == "Open");
          UnlockShared();
        }
        return ok;
      },
      [&] {
        for (int s = 0; s < kSwitches; ++s) {
          ASSERT_EQ(SwitchLanguage(s % 2 ? french.path() : german.path()), 1);
          if (s % 50 == 0) {
            ASSERT_EQ(SwitchLanguage("/nonexistent/quorvin/lang.txt"), 0);
          }
        }
      });
  EXPECT_EQ(wrong, 0);
  EXPECT_STREQ(QuorvinFind(Quorvin_Global_Object, "Open"), "Ouvrir");
  QuorvinDestroy(Quorvin_Global_Object);
  Quorvin_Global_Object = nullptr;
}

// Threads that format without pause hold the shared lock in turns that
// overlap: a lock that lets readers in while a switch waits never lets the
// switch in. kThreads threads each run `format` at most kCalls times, which
// bounds the test, and stop as soon as `switcher` has made kSwitchesToMake
// switches; the switches must be done while every thread still formats.
// Returns how many threads were still formatting then.
template <class Formatter, class Switcher>
int FormattingThreadsWhenSwitchesAreDone(Formatter format, Switcher switch_to) {
  constexpr int kThreads = 8, kSwitchesToMake = 20;
  constexpr long kCalls = 1000000;
  std::atomic<bool> switched{false};
  std::atomic<int> running{kThreads}, started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      ++started;
      for (long i = 0; i < kCalls && !switched.load(std::memory_order_relaxed); ++i) format();
      --running;
    });
  }
  while (started.load() < kThreads) std::this_thread::yield();
  for (int s = 0; s < kSwitchesToMake; ++s) switch_to(s % 2);
  const int still_formatting = running.load();
  switched = true;
  for (auto &thread : threads) thread.join();
  return still_formatting;
}

TEST(ConcurrencyLanguageSwitch, SwitchesAreNotKeptWaitingByThreadsThatFormatWithoutPause) {
  TempFile french(TranslationFile(kFrench), "fr.txt");
  TempFile german(TranslationFile(kGerman), "de.txt");
  const char *paths[] = {german.path(), french.path()};
  ASSERT_EQ(SwitchLanguage(french.path()), 1);
  EXPECT_EQ(FormattingThreadsWhenSwitchesAreDone(
                [] {
                  char message[32];
                  (void)Say(message, sizeof message, "A=%1:s B=%2:d", "x", 1);
                },
                [&](int s) { EXPECT_EQ(SwitchLanguage(paths[s]), 1); }),
            8)
      << "the C recipe's switches waited until threads stopped formatting";
  QuorvinDestroy(Quorvin_Global_Object);
  Quorvin_Global_Object = nullptr;

  language ui;
  ASSERT_TRUE(ui.switch_to(french.path()));
  EXPECT_EQ(FormattingThreadsWhenSwitchesAreDone([&ui] { (void)ui.format("A=%1:s B=%2:d", "x", 1); },
                                                 [&](int s) { EXPECT_TRUE(ui.switch_to(paths[s])); }),
            8)
      << "quorvin::language's switches waited until threads stopped formatting";
}

}  // namespace
}  // namespace quorvin::testing
