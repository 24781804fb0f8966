#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace iplug::igraphics {

// PNG files, written and read the same way on every platform. Pixels are 32-bit words
// 0xAARRGGBB, row after row.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels; // width × height words, alpha 0xFF where the file has none
};

enum class PngPixels {
  kOpaque,        // the top byte is ignored; an 8-bit RGB file
  kPremultiplied, // colours premultiplied by alpha, as in a cairo ARGB32 image; stored
                  // un-premultiplied, as RGB when every pixel is opaque, else RGBA
};

// Writes `height` rows of `width` words, each row `strideBytes` after the one before. False
// without a path or pixels, for an empty or too large image, or when the file cannot be written.
bool WritePngFile(const char* path, const uint32_t* pixels, int width, int height, size_t strideBytes,
                  PngPixels kind);

// An empty image when the file is missing or not a PNG.
PngImage ReadPngFile(const char* path);

} // namespace iplug::igraphics
