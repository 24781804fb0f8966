#pragma once

#include <functional>

namespace iplug::igraphics {

// What a graphics context shown in a host's window offers the rules every host wrapper shares
// (HostedEditor), whatever the window system. Main thread.
class IHostedWindow {
public:
  // Shows or hides the open window; hidden, it keeps everything.
  virtual void ShowWindow(bool visible) = 0;
  // One frame now: animations, dirty drawing, and what the window system asked to see again.
  virtual void OnFrame() = 0;
  // A window system whose events the host's loop hands over (X11): the descriptor to watch,
  // -1 where the window gets its messages itself, and the events waiting on it.
  virtual int EventFd() const { return -1; }
  virtual void ProcessEvents() {}
  // Called when the system's display scale for the window changes while it is open (a window
  // moved to a screen of another DPI); not at all where the system tells no such change.
  void SetDisplayScaleListener(std::function<void(double)> listener) {
    mDisplayScaleListener = std::move(listener);
  }

protected:
  ~IHostedWindow() = default;
  void DisplayScaleChanged(double scale) {
    if (mDisplayScaleListener)
      mDisplayScaleListener(scale);
  }

private:
  std::function<void(double)> mDisplayScaleListener;
};

// The display scale the system gives a window, for hosts that tell none: the window's DPI over
// 96 on Windows (the screen's before a window exists; parent may be null), 1 on X11.
double SystemDisplayScale(void* parent);

} // namespace iplug::igraphics
