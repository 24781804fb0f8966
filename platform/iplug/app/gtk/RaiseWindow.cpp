#include "iplug/app/gtk/RaiseWindow.h"

#include <X11/Xlib.h>

namespace iplug {

namespace {

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  // An id that names no window gives an X error, not a crash.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Status status = XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return status != 0;
}

} // namespace

bool RaiseWindow(unsigned long windowId) {
  if (windowId == 0)
    return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  const Window window = static_cast<Window>(windowId);
  const bool exists = WindowExists(display, window);
  if (exists) {
    // The window manager's way (_NET_ACTIVE_WINDOW, from a pager-like source), and the plain
    // one for a display without a window manager.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XMapRaised(display, window);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return exists;
}

} // namespace iplug
