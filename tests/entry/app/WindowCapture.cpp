/*
 * Copies a window's pixels out of the X server over a connection opened for this one call. The
 * shot is filled only once an image has been obtained; otherwise it keeps its old contents.
 */
#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace app_test {

bool CaptureWindow(const std::string& displayName, unsigned long window, WindowShot& shot) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display)
    return false;
  XWindowAttributes attributes;
  bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  XImage* image =
      ok ? XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)
         : nullptr;
  if (image) {
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    // XGetPixel hides the image's depth and byte order; At() later masks off the bits above the
    // colour.
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        shot.pixels[static_cast<size_t>(y) * shot.width + x] = static_cast<uint32_t>(XGetPixel(image, x, y));
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return image != nullptr;
}

} // namespace app_test
