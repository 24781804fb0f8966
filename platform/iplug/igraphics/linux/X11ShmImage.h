#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>

namespace iplug::igraphics {

class X11ErrorTrap;

// An image in memory shared with the X server (MIT-SHM), so that showing pixels costs a copy
// into it and a short request instead of sending every pixel over the connection. The server
// reports each put done; until then the image is busy and must not be written. Main thread.
class X11ShmImage {
public:
  // Null when the server lacks the extension or cannot reach our memory (another machine,
  // another IPC namespace): the caller then sends pixels the plain way.
  static std::unique_ptr<X11ShmImage> Create(Display* display, X11ErrorTrap& trap, int width, int height);
  ~X11ShmImage();
  X11ShmImage(const X11ShmImage&) = delete;
  X11ShmImage& operator=(const X11ShmImage&) = delete;

  int Width() const { return mImage->width; }
  int Height() const { return mImage->height; }
  bool Busy() const { return mOutstanding > 0; }

  // Copies the rectangle (inside both images) from pixels (cairo's 32-bit RGB layout) and asks
  // the server to show it at the same place in the window.
  void Put(Window window, GC gc, const uint8_t* pixels, int stride, int x, int y, int w, int h);
  // True, and counted, when the event is the server's report of one of our puts.
  bool TakeCompletion(const XEvent& event);

private:
  X11ShmImage(Display* display, int completionType) : mDisplay(display), mCompletionType(completionType) {}

  Display* mDisplay;
  int mCompletionType;
  XShmSegmentInfo mSegment{};
  XImage* mImage = nullptr;
  bool mAttached = false;
  int mOutstanding = 0;
};

} // namespace iplug::igraphics
