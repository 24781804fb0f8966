#pragma once

#include <string>

namespace iplug {

// One running program per user session: a named mutex that the first instance holds for its
// whole life (the system drops it when the process ends, however it ends). A second start
// finds the first one's window by its class name.
class SingleInstance {
public:
  enum class Result { kFirst, kAlreadyRunning, kNoLock };

  explicit SingleInstance(const std::string& productName);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // kNoLock when the mutex cannot be made at all: the program then runs without the guard.
  Result Acquire();

private:
  const std::wstring mName;
  void* mMutex = nullptr;
};

} // namespace iplug
