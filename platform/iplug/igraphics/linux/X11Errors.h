#pragma once

#include <X11/Xlib.h>

namespace iplug::igraphics {

// Xlib's default error handler ends the process, and the host's parent window may be gone
// before our own window is: errors on our connections are counted and dropped, errors on
// anyone else's go to whatever handler was there before ours. Main thread only.
class X11ErrorTrap {
public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits for the server to answer everything asked so far; true when none of it failed since
  // the last call.
  bool SyncWithoutError();

private:
  Display* mDisplay;
};

} // namespace iplug::igraphics
