#include "support/temporary_files.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace quorvin::tool {
namespace {

// Fixed slots rather than a container, so that a signal handler may read
// them: a slot's path is written before it is marked used.
constexpr std::size_t kSlots = 8;
constexpr std::size_t kPathBytes = 4096;

struct Slot {
  std::atomic<bool> used{false};
  char path[kPathBytes];
};

Slot slots[kSlots];

void RemoveAll() {
  for (Slot &slot : slots) {
    if (slot.used.exchange(false)) ::unlink(slot.path);
  }
}

extern "C" void OnSignal(int signal_number) {
  RemoveAll();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallOnce() {
  static const bool installed = [] {
    std::atexit(RemoveAll);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      struct sigaction action {};
      if (::sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
      action.sa_handler = OnSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = 0;
      ::sigaction(signal_number, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace

void RemoveAtExit(const std::string &path) {
  InstallOnce();
  if (path.size() >= kPathBytes) return;  // removed on the tool's own paths only
  for (Slot &slot : slots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true);
    return;
  }
}

void ForgetAtExit(const std::string &path) {
  for (Slot &slot : slots) {
    if (slot.used.load() && path == slot.path) slot.used.store(false);
  }
}

}  // namespace quorvin::tool
