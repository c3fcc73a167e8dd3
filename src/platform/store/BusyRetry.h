// Retries an SQLite call that answered "busy" until a deadline. The busy handler already waits
// for most locks, but SQLite answers busy at once where waiting could deadlock (a read that must
// become a write, a snapshot another process made stale, recovery in progress elsewhere); those
// succeed when tried again once the other process is done.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace wh {

class BusyRetry {
 public:
  // How long any one store operation waits for other processes before it gives up.
  static constexpr std::chrono::milliseconds kTimeout{5000};

  static bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }

  // Calls `attempt` (returning an SQLite result code) until it is not busy or time is up, and
  // returns its last result.
  template <typename Attempt>
  static int Run(Attempt&& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
      const int rc = attempt();
      if (!IsBusy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
  }
};

}  // namespace wh
