#pragma once

#include <functional>
#include <memory>

namespace iplug {

// Calls a function every period on the thread that created it, through that thread's own
// message loop (a window timer on Windows), so that a host's main thread needs to give the
// plug-in no call of its own. Destroyed on that thread; no call comes after.
class MainThreadTimer {
public:
  using Callback = std::function<void()>;

  // Null when the system gives no timer.
  static std::unique_ptr<MainThreadTimer> Create(Callback callback, int periodMs);
  virtual ~MainThreadTimer() = default;
};

} // namespace iplug
