#pragma once

#include <X11/Xlib.h>

namespace iplug::igraphics {

// Xlib's default error handler ends the process, and the host's parent window may be gone
// before our own window is: errors on our connections are counted and dropped, errors on
// anyone else's go to whatever handler was in place before ours.
//
// The handler is process-wide, and another module (a second copy of ours in another format, or
// another plug-in) may set and restore it in any order, and be unloaded. So ours is in place
// only while one of our calls runs (an X11ErrorScope lives): between our calls, and after this
// module is unloaded, Xlib holds no pointer into it, and we hold none to anyone else's handler
// past the call that found it. Every Xlib call on a trapped display goes inside a scope, or an
// error it reports meets the handler of whoever else is in place. Main thread only.
class X11ErrorScope {
public:
  X11ErrorScope();
  ~X11ErrorScope();
  X11ErrorScope(const X11ErrorScope&) = delete;
  X11ErrorScope& operator=(const X11ErrorScope&) = delete;
};

// Counts the errors of one connection of ours, for as long as the trap lives.
class X11ErrorTrap {
public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // The serial of the request asked next: what SyncWithoutError counts from.
  unsigned long Mark() const { return NextRequest(mDisplay); }
  // Waits for the server to answer everything asked so far; true when no request from `mark`
  // on failed. An error of an earlier request, one left unchecked perhaps, does not count.
  bool SyncWithoutError(unsigned long mark);

private:
  Display* mDisplay;
};

} // namespace iplug::igraphics
