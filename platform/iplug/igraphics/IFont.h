#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace iplug::igraphics {

// One rasterised glyph: an 8-bit coverage bitmap (rows of stride bytes) placed at (x0, y0)
// from the pen on the baseline.
struct IGlyph {
  int width = 0, height = 0, stride = 0;
  int x0 = 0, y0 = 0;
  std::vector<unsigned char> coverage;
};

// A TrueType font read in place from memory that outlives it, with a cache of glyphs
// rasterised at pixel sizes and quarter-pixel pen offsets. Sizes are the line height: ascent
// plus descent equal the pixel size.
class IFont {
public:
  static constexpr int kSubpixelSteps = 4;

  // Null when the data is no TrueType font.
  static std::shared_ptr<IFont> FromMemory(const unsigned char* data, size_t size);
  ~IFont();

  float Ascent(float pixelSize) const;  // above the baseline, positive
  float Descent(float pixelSize) const; // below the baseline, positive
  float Advance(int glyphIndex, float pixelSize) const;
  float Kerning(int glyphIndex, int nextGlyphIndex, float pixelSize) const;
  int GlyphIndex(int codepoint) const;
  // Distinct for every font made in the process, so caches can tell fonts apart.
  uint64_t Id() const { return mId; }
  // Shared, so that a line being laid out keeps its glyphs when the cache starts over.
  std::shared_ptr<const IGlyph> Glyph(int glyphIndex, float pixelSize, int subpixel);
  // The width of one line of UTF-8 text.
  float LineWidth(const char* utf8, float pixelSize) const;

private:
  struct Impl;
  explicit IFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
  uint64_t mId;
  std::unordered_map<uint64_t, std::shared_ptr<const IGlyph>> mGlyphs;
  mutable std::unordered_map<uint64_t, int> mKerning; // font units; looking a pair up is slow
};

// Decodes one UTF-8 code point at s and advances s; malformed bytes give U+FFFD.
int NextCodepoint(const char*& s);

} // namespace iplug::igraphics
