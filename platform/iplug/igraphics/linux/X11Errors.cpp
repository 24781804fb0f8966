#include "iplug/igraphics/linux/X11Errors.h"

#include <algorithm>
#include <vector>

namespace iplug::igraphics {

namespace {

struct TrappedDisplay {
  Display* display;
  int errors;
};

// Main thread only, as every Xlib call of ours.
std::vector<TrappedDisplay>& Trapped() {
  static std::vector<TrappedDisplay> displays;
  return displays;
}
XErrorHandler gPreviousHandler = nullptr;

int OnError(Display* display, XErrorEvent* event) {
  for (TrappedDisplay& trapped : Trapped())
    if (trapped.display == display) {
      ++trapped.errors;
      return 0;
    }
  return gPreviousHandler ? gPreviousHandler(display, event) : 0;
}

TrappedDisplay* Find(Display* display) {
  auto& displays = Trapped();
  auto it = std::find_if(displays.begin(), displays.end(),
                         [&](const TrappedDisplay& t) { return t.display == display; });
  return it == displays.end() ? nullptr : &*it;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display) {
  if (Trapped().empty())
    gPreviousHandler = XSetErrorHandler(&OnError);
  Trapped().push_back({display, 0});
}

X11ErrorTrap::~X11ErrorTrap() {
  auto& displays = Trapped();
  displays.erase(std::remove_if(displays.begin(), displays.end(),
                                [&](const TrappedDisplay& t) { return t.display == mDisplay; }),
                 displays.end());
  if (!displays.empty())
    return;
  // Put the earlier handler back only if nobody replaced ours meanwhile.
  XErrorHandler current = XSetErrorHandler(gPreviousHandler);
  if (current != &OnError)
    XSetErrorHandler(current);
  gPreviousHandler = nullptr;
}

bool X11ErrorTrap::SyncWithoutError() {
  XSync(mDisplay, False);
  TrappedDisplay* trapped = Find(mDisplay);
  const bool clean = !trapped || trapped->errors == 0;
  if (trapped)
    trapped->errors = 0;
  return clean;
}

} // namespace iplug::igraphics
