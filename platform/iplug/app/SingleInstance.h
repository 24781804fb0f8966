#pragma once

#include <string>

namespace iplug {

// One running program per user: an advisory lock on a file that the first instance holds for
// its whole life (the system drops it when the process ends, however it ends). The file also
// tells a second start which window to raise.
class SingleInstance {
public:
  enum class Result { kFirst, kAlreadyRunning, kNoLock };

  explicit SingleInstance(std::string lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // kNoLock when the file cannot be made at all: the program then runs without the guard.
  Result Acquire();
  // First instance: records the window that a second start should raise.
  void PublishWindow(unsigned long windowId);
  // Second start: the window the first instance published, or 0.
  unsigned long RunningWindow() const;

private:
  const std::string mPath;
  int mFd = -1;
};

} // namespace iplug
