#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace plughost {

// The host's main loop while an editor is open: file descriptors to watch (Linux) and timers,
// all called on the thread that runs the loop; on Windows a window message for the thread also
// ends a wait. Handlers may register and unregister (themselves included) while they run.
class EditorRunLoop {
public:
  using FdHandler = std::function<void(int fd, uint32_t readyFlags)>;
  using TimerHandler = std::function<void(uint32_t timerId)>;
  static constexpr uint32_t kRead = 1, kWrite = 2, kError = 4; // the CLAP flags' values

  // Ids start at 1. A period below 1 ms is raised to 1 ms.
  uint32_t AddTimer(uint32_t periodMs, TimerHandler handler);
  bool RemoveTimer(uint32_t id);
  // One registration per descriptor: false when it is already watched or negative.
  bool AddFd(int fd, uint32_t flags, FdHandler handler);
  bool ModifyFd(int fd, uint32_t flags);
  bool RemoveFd(int fd);

  size_t TimerCount() const { return mTimers.size(); }
  size_t FdCount() const { return mFds.size(); }

  // Waits for the first descriptor or timer that is due, at most `limit`, and runs every handler
  // that is due then.
  void RunOnce(std::chrono::milliseconds limit);

private:
  using Clock = std::chrono::steady_clock;
  struct Timer {
    uint32_t id;
    std::chrono::milliseconds period;
    Clock::time_point due;
    TimerHandler handler;
  };
  struct Fd {
    int fd;
    uint32_t flags;
    FdHandler handler;
  };

  std::vector<Timer> mTimers;
  std::vector<Fd> mFds;
  uint32_t mNextTimerId = 1;
};

} // namespace plughost
