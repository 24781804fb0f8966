/*
 * Turns a TrueType font held in memory into metrics, kerning and 8-bit glyph bitmaps with
 * stb_truetype. FromMemory checks the data and reads the vertical metrics once; methods that take
 * a pixel size then multiply font units by a scale derived from it. LineWidth decodes its text and
 * adds up kerning and advances. Kerning and Glyph fill maps without a lock, Kerning even though it
 * is const, so one font must not be used from two threads at once.
 */
#include "iplug/igraphics/IFont.h"

#include <atomic>
#include <cmath>
#include <cstring>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace iplug::igraphics {

namespace {

// Beyond this many cached glyphs (a long drag through many scales) the cache starts over.
constexpr size_t kGlyphCacheLimit = 4096;

} // namespace

struct IFont::Impl {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;

  float Scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }
};

std::shared_ptr<IFont> IFont::FromMemory(const unsigned char* data, size_t size) {
  if (!data || size < 12)
    return nullptr;
  // A negative offset means the bytes are no font; for a collection this picks its first font.
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || static_cast<size_t>(offset) >= size)
    return nullptr;
  auto impl = std::make_unique<Impl>();
  if (!stbtt_InitFont(&impl->info, data, offset))
    return nullptr;
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  // Scale divides by this height, so it must be positive. Descent is normally negative: ascent 900
  // and descent -300 make 1200 units, and at 24 pixels the scale is 0.02, Ascent 18 and Descent 6.
  if (impl->ascent - impl->descent <= 0)
    return nullptr;
  return std::shared_ptr<IFont>(new IFont(std::move(impl)));
}

IFont::IFont(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
  static std::atomic<uint64_t> nextId{1};
  mId = nextId.fetch_add(1, std::memory_order_relaxed);
}
IFont::~IFont() = default;

float IFont::Ascent(float pixelSize) const {
  return mImpl->ascent * mImpl->Scale(pixelSize);
}

float IFont::Descent(float pixelSize) const {
  return -mImpl->descent * mImpl->Scale(pixelSize);
}

int IFont::GlyphIndex(int codepoint) const {
  return stbtt_FindGlyphIndex(&mImpl->info, codepoint);
}

float IFont::Advance(int glyphIndex, float pixelSize) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&mImpl->info, glyphIndex, &advance, &bearing);
  return advance * mImpl->Scale(pixelSize);
}

float IFont::Kerning(int glyphIndex, int nextGlyphIndex, float pixelSize) const {
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(glyphIndex)) << 32) |
                       static_cast<uint32_t>(nextGlyphIndex);
  auto found = mKerning.find(key);
  if (found == mKerning.end()) {
    if (mKerning.size() >= kGlyphCacheLimit)
      mKerning.clear();
    found = mKerning.emplace(key, stbtt_GetGlyphKernAdvance(&mImpl->info, glyphIndex, nextGlyphIndex)).first;
  }
  return found->second * mImpl->Scale(pixelSize);
}

std::shared_ptr<const IGlyph> IFont::Glyph(int glyphIndex, float pixelSize, int subpixel) {
  // Size counts in 64ths of a pixel, so 12.5 becomes 800, and sizes that round to the same 64th
  // share a bitmap. The mask keeps it out of the glyph's bits; subpixel must stay within 0 to
  // kSubpixelSteps - 1.
  const uint64_t sizeKey = static_cast<uint64_t>(std::lround(pixelSize * 64.f)) & 0xFFFFFF;
  const uint64_t key =
      (static_cast<uint64_t>(glyphIndex) << 32) | (sizeKey << 8) | static_cast<uint64_t>(subpixel);
  if (auto found = mGlyphs.find(key); found != mGlyphs.end())
    return found->second;
  if (mGlyphs.size() >= kGlyphCacheLimit)
    mGlyphs.clear();

  auto made = std::make_shared<IGlyph>();
  IGlyph& glyph = *made;
  const float scale = mImpl->Scale(pixelSize);
  const float shiftX = static_cast<float>(subpixel) / kSubpixelSteps;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&mImpl->info, glyphIndex, scale, scale, shiftX, 0.f, &x0, &y0, &x1, &y1);
  glyph.x0 = x0;
  glyph.y0 = y0;
  glyph.width = std::max(0, x1 - x0);
  glyph.height = std::max(0, y1 - y0);
  // Rows padded to four bytes, as 8-bit image surfaces want them.
  glyph.stride = (glyph.width + 3) & ~3;
  if (glyph.width > 0 && glyph.height > 0) {
    glyph.coverage.assign(static_cast<size_t>(glyph.stride) * glyph.height, 0);
    stbtt_MakeGlyphBitmapSubpixel(&mImpl->info, glyph.coverage.data(), glyph.width, glyph.height,
                                  glyph.stride, scale, scale, shiftX, 0.f, glyphIndex);
  }
  return mGlyphs.emplace(key, std::move(made)).first->second;
}

float IFont::LineWidth(const char* utf8, float pixelSize) const {
  float width = 0.f;
  int previous = -1;
  const char* s = utf8;
  while (s && *s && *s != '\n') {
    const int glyph = GlyphIndex(NextCodepoint(s));
    if (previous >= 0)
      width += Kerning(previous, glyph, pixelSize);
    width += Advance(glyph, pixelSize);
    previous = glyph;
  }
  return width;
}

// The lead byte gives the length and first bits, later bytes six bits each: E2 82 AC goes 0x2,
// 0x82, 0x20AC. s moves on at least one byte, even past a zero, so callers must test for the end
// first.
int NextCodepoint(const char*& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const unsigned char c = p[0];
  int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0) {
    ++s;
    return 0xFFFD;
  }
  int cp = length == 1 ? c : c & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // A terminating zero fails this test too, so a cut-off sequence is not read past the end of
    // the string; s stops at the offending byte, which is decoded next.
    if ((p[i] & 0xC0) != 0x80) {
      s += i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  s += length;
  return cp;
}

} // namespace iplug::igraphics
