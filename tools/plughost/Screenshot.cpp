/*
 * Writes pixel buffers to PNG files and detects pictures that are still one flat colour.
 */
#include "Screenshot.h"

#include <algorithm>

#include "iplug/igraphics/PngFile.h"

namespace plughost {

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  // Widening to size_t before multiplying keeps large dimensions from overflowing int; a buffer
  // larger than the picture is accepted.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  return iplug::igraphics::WritePngFile(path.c_str(), pixels.data(), width, height,
                                        static_cast<size_t>(width) * 4, iplug::igraphics::PngPixels::kOpaque);
}

bool HasContent(const std::vector<uint32_t>& pixels) {
  return !pixels.empty() &&
         std::any_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels.front(); });
}

} // namespace plughost
