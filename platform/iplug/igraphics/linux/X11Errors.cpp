#include "iplug/igraphics/linux/X11Errors.h"

#include <algorithm>
#include <vector>

namespace iplug::igraphics {

namespace {

struct TrappedDisplay {
  Display* display;
  bool failed;                   // some request has failed since the trap was set
  unsigned long lastErrorSerial; // the newest failed request's; a connection reports in order
};

// Main thread only, as every Xlib call of ours.
std::vector<TrappedDisplay>& Trapped() {
  static std::vector<TrappedDisplay> displays;
  return displays;
}
int gScopeDepth = 0;
XErrorHandler gOuterHandler = nullptr; // the one in place when the outermost scope began

TrappedDisplay* Find(Display* display) {
  auto& displays = Trapped();
  auto it = std::find_if(displays.begin(), displays.end(),
                         [&](const TrappedDisplay& t) { return t.display == display; });
  return it == displays.end() ? nullptr : &*it;
}

int OnError(Display* display, XErrorEvent* event) {
  if (TrappedDisplay* trapped = Find(display)) {
    trapped->failed = true;
    trapped->lastErrorSerial = event->serial;
    return 0;
  }
  return gOuterHandler ? gOuterHandler(display, event) : 0;
}

} // namespace

X11ErrorScope::X11ErrorScope() {
  if (gScopeDepth++ > 0)
    return;
  gOuterHandler = XSetErrorHandler(&OnError);
  // Ours left in place by someone who saved and put it back late: never chain to ourselves.
  if (gOuterHandler == &OnError)
    gOuterHandler = nullptr;
}

X11ErrorScope::~X11ErrorScope() {
  if (--gScopeDepth > 0)
    return;
  // A handler someone set during our call stays; ours does not.
  const XErrorHandler current = XSetErrorHandler(gOuterHandler);
  if (current != &OnError)
    XSetErrorHandler(current);
  gOuterHandler = nullptr;
}

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display) {
  Trapped().push_back({display, false, 0});
}

X11ErrorTrap::~X11ErrorTrap() {
  auto& displays = Trapped();
  displays.erase(std::remove_if(displays.begin(), displays.end(),
                                [&](const TrappedDisplay& t) { return t.display == mDisplay; }),
                 displays.end());
}

bool X11ErrorTrap::SyncWithoutError(unsigned long mark) {
  X11ErrorScope scope;
  XSync(mDisplay, False);
  const TrappedDisplay* trapped = Find(mDisplay);
  return !trapped || !trapped->failed || trapped->lastErrorSerial < mark;
}

} // namespace iplug::igraphics
