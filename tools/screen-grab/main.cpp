// screen-grab OUT.png [X Y WIDTH HEIGHT]: writes what the X server on $DISPLAY shows, the whole
// screen or one rectangle of it, as a PNG; for pictures of windows with their menus open.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "Screenshot.h"

namespace {

// Status 2 marks a malformed command line; failures while running return 1.
int Usage() {
  std::fprintf(stderr, "usage: screen-grab OUT.png [X Y WIDTH HEIGHT]\n");
  return 2;
}

// Accepts only text that is a decimal integer to its last character: "-5" passes, while "12px",
// "+5" and "" fail. On failure value may already have changed, as "12px" leaves 12 in it.
bool ParseInt(const char* text, int& value) {
  const std::string s(text);
  auto [end, code] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && code == std::errc() && end == s.data() + s.size();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6)
    return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screen-grab: no X display (is DISPLAY set?)\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  int x = 0, y = 0, width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  if (argc == 6 && !(ParseInt(argv[2], x) && ParseInt(argv[3], y) && ParseInt(argv[4], width) &&
                     ParseInt(argv[5], height)))
    return Usage();
  // XGetImage on a rectangle reaching outside the root window raises an X error, which by default
  // ends the program, so the bounds are checked first. Touching the edge is allowed: on a screen
  // 1920 wide, x 1820 with width 100 passes and width 101 does not.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > DisplayWidth(display, screen) ||
      y + height > DisplayHeight(display, screen)) {
    std::fprintf(stderr, "screen-grab: the rectangle does not lie on the %d x %d screen\n",
                 DisplayWidth(display, screen), DisplayHeight(display, screen));
    XCloseDisplay(display);
    return 1;
  }
  XImage* image = XGetImage(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "screen-grab: the server gave no image\n");
    XCloseDisplay(display);
    return 1;
  }
  // Rows are stored top to bottom without padding: at width 100, column 3 of row 2 is element 203.
  // XGetPixel deals with the image's own byte order and row padding, and the mask keeps the low 24
  // bits.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
          static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFFu;
  // This frees the image's pixel data too, so it has to follow the copy. Writing the PNG needs
  // only the copied pixels, not the connection.
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!plughost::WritePng(argv[1], pixels, width, height)) {
    std::fprintf(stderr, "screen-grab: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
