#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace iplug {

// Calls a function every period on a thread of its own, for hosts that give a plug-in no timer
// of theirs. Stop (or destruction) waits for a running call to end; no call starts after it.
class Timer {
public:
  using Callback = std::function<void()>;

  // Throws when no thread can be started.
  static std::unique_ptr<Timer> Create(Callback callback, int periodMs);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Not from the timer's own thread, nor from two threads at once. Calling it again does nothing.
  void Stop();

private:
  Timer(Callback callback, int periodMs);
  void Run();

  const Callback mCallback;
  const std::chrono::milliseconds mPeriod;
  std::mutex mMutex;
  std::condition_variable mWake;
  bool mStopping = false; // guarded by mMutex
  std::thread mThread;    // last: it starts once everything above stands
};

} // namespace iplug
