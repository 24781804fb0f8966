/*
 * Converts between 32-bit 0xAARRGGBB words and the byte-wise RGB or RGBA rows that stb reads and
 * writes. Writing checks its arguments, settles on three or four channels, repacks the pixels into
 * a tight buffer and hands that to stb. Reading asks stb for four channels and packs them back
 * into words, without premultiplying the colours again.
 */
#include "iplug/igraphics/PngFile.h"

#include <algorithm>
#include <limits>

// Paths are UTF-8 on every platform.
#define STBIW_WINDOWS_UTF8
#define STBI_WINDOWS_UTF8
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace iplug::igraphics {

namespace {

// The rounding cairo's own PNG writer uses, so that files stay as they were.
uint8_t Unpremultiply(uint32_t value, uint32_t alpha) {
  // Adding half of alpha rounds to nearest: value 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  // The cap catches a colour larger than its alpha, which would not fit a byte.
  return static_cast<uint8_t>(std::min(255u, (value * 255u + alpha / 2) / alpha));
}

} // namespace

bool WritePngFile(const char* path, const uint32_t* pixels, int width, int height, size_t strideBytes,
                  PngPixels kind) {
  // Far above any editor's size, and below what stb's int arithmetic holds.
  constexpr int64_t kMaxPixels = int64_t{1} << 26;
  // The product is taken in 64 bits so that it cannot overflow before it is compared.
  if (!path || !pixels || width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels ||
      strideBytes < static_cast<size_t>(width) * 4)
    return false;
  const auto row = [&](int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                             static_cast<size_t>(y) * strideBytes);
  };
  // Stays true for kOpaque, whose top byte is never looked at; otherwise the scan stops at the
  // first row with a translucent pixel.
  bool opaque = true;
  if (kind == PngPixels::kPremultiplied)
    for (int y = 0; y < height && opaque; ++y)
      opaque = std::all_of(row(y), row(y) + width, [](uint32_t p) { return (p >> 24) == 0xFF; });
  const int channels = opaque ? 3 : 4;

  std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * channels);
  uint8_t* out = bytes.data();
  for (int y = 0; y < height; ++y)
    for (const uint32_t* p = row(y); p != row(y) + width; ++p) {
      const uint32_t a = *p >> 24;
      uint8_t rgb[3] = {static_cast<uint8_t>(*p >> 16), static_cast<uint8_t>(*p >> 8),
                        static_cast<uint8_t>(*p)};
      // Opaque pixels need no division; at alpha 0 it would divide by zero, so the colour becomes
      // black.
      if (!opaque)
        for (uint8_t& c : rgb)
          c = a == 0 ? 0 : Unpremultiply(c, a);
      out = std::copy(rgb, rgb + 3, out);
      if (!opaque)
        *out++ = static_cast<uint8_t>(a);
    }
  return stbi_write_png(path, width, height, channels, bytes.data(), width * channels) != 0;
}

PngImage ReadPngFile(const char* path) {
  PngImage image;
  if (!path)
    return image;
  int width = 0, height = 0, channels = 0;
  // Asking for 4 makes stb supply alpha 255 where the file has none; channels receives the file's
  // own count and is not used.
  stbi_uc* data = stbi_load(path, &width, &height, &channels, 4);
  if (!data)
    return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const stbi_uc* p = data + i * 4;
    image.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  stbi_image_free(data);
  return image;
}

} // namespace iplug::igraphics
