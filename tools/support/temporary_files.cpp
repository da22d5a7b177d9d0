#include "support/temporary_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quorvin::tool {
namespace {

// Fixed slots rather than a container, so that a signal handler may read
// them: a slot's path is written before it is marked used.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathBytes = 4096;

enum : int { kFree, kFile, kDirectory };

struct Slot {
  std::atomic<int> kind{kFree};
  char path[kPathBytes];
};

Slot slots[kSlots];
std::atomic<pid_t> running_child{0};

// The child's own end: the signal, then, if it has not ended within two
// seconds, SIGKILL. All of it async-signal-safe.
void EndChild(int signal_number) {
  const pid_t child = running_child.exchange(0);
  if (child <= 0) return;
  ::kill(child, signal_number);
  for (int tries = 0; tries < 200; ++tries) {
    const pid_t ended = ::waitpid(child, nullptr, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) return;
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
}

void RemoveKind(int kind) {
  for (Slot &slot : slots) {
    int expected = kind;
    if (!slot.kind.compare_exchange_strong(expected, kFree)) continue;
    if (kind == kFile) {
      ::unlink(slot.path);
    } else {
      ::rmdir(slot.path);
    }
  }
}

void RemoveAll() {
  RemoveKind(kFile);
  RemoveKind(kDirectory);
}

void RemoveAllAtExit() {
  EndChild(SIGTERM);
  RemoveAll();
}

// The signals whose default is to end the program, but SIGKILL and SIGSTOP,
// which cannot be caught, and SIGXFSZ, which the tool ignores so that a file
// size limit fails a write (EFBIG) rather than ending it.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};

// What each signal did before the tool caught it, by number.
struct sigaction previous_actions[NSIG];

bool IsFault(int signal_number, const siginfo_t *info) {
  const bool fault = signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
                     signal_number == SIGILL;
  return fault && info && info->si_code > 0;  // raised by the processor, not sent
}

extern "C" void OnSignal(int signal_number, siginfo_t *info, void *) {
  const int saved_errno = errno;
  const bool fault = IsFault(signal_number, info);
  EndChild(fault ? SIGTERM : signal_number);
  RemoveAll();
  ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
  // A fault comes back when the instruction runs again, to the action that
  // was there before; any other signal is sent again, and arrives there
  // once this handler returns.
  if (!fault) ::raise(signal_number);
  errno = saved_errno;
}

// Catches the signal, unless the tool does already or it is ignored.
void Catch(int signal_number) {
  struct sigaction action {};
  if (::sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
  if ((action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnSignal) return;
  previous_actions[signal_number] = action;
  struct sigaction caught {};
  caught.sa_sigaction = OnSignal;
  sigfillset(&caught.sa_mask);
  caught.sa_flags = SA_SIGINFO;
  ::sigaction(signal_number, &caught, nullptr);
}

// Each time there is something to remove, so that a signal whose action
// changed since (a child process that set it back to the default) is
// caught again.
void CatchEndingSignals() {
  static const bool registered = std::atexit(RemoveAllAtExit) == 0;
  (void)registered;
  for (int signal_number : kEndingSignals) Catch(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) Catch(signal_number);
}

void Record(const std::string &path, int kind) {
  CatchEndingSignals();
  if (path.size() >= kPathBytes) return;  // removed on the tool's own paths only
  for (Slot &slot : slots) {
    if (slot.kind.load() != kFree) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.kind.store(kind);
    return;
  }
}

}  // namespace

void RemoveAtExit(const std::string &path) { Record(path, kFile); }

void RemoveDirectoryAtExit(const std::string &path) { Record(path, kDirectory); }

void ForgetAtExit(const std::string &path) {
  for (Slot &slot : slots) {
    if (slot.kind.load() != kFree && path == slot.path) slot.kind.store(kFree);
  }
}

void EndWithTheTool(pid_t child) {
  if (child > 0) CatchEndingSignals();
  running_child.store(child);
}

}  // namespace quorvin::tool
