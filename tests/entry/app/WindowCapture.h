#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app_test {

// A top-level window's contents as the X server shows them, children included.
struct WindowShot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels; // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// False when the display or the window is not there.
bool CaptureWindow(const std::string& display, unsigned long window, WindowShot& shot);

} // namespace app_test
