/*
 * Turns a line of UTF-8 text into an A8 coverage mask and keeps it for later redraws. Get builds a
 * key and looks it up; on a miss Render lays the glyphs out, measures their joint bounds and adds
 * their coverage into one surface. The map owns the surfaces until Clear destroys them.
 */
#include "iplug/igraphics/CairoTextLines.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "iplug/igraphics/IFont.h"

namespace iplug::igraphics {

namespace {

// Text of many sizes (a long drag through scales) starts the cache over.
constexpr size_t kLineCacheLimit = 1024;

} // namespace

// The pointer stays valid while other lines are added, since unordered_map does not move its
// elements, but a later call that finds the cache full clears it and ends that. Callers should not
// keep it across calls.
const CairoTextLines::Line* CairoTextLines::Get(IFont& font, float pixelSize, int subpixel,
                                                const char* utf8) {
  const char* end = std::strchr(utf8, '\n');
  const size_t length = end ? static_cast<size_t>(end - utf8) : std::strlen(utf8);
  std::string key = std::to_string(font.Id()) + ':' + std::to_string(std::lround(pixelSize * 64.f));
  key += static_cast<char>('0' + subpixel);
  key.append(utf8, length);
  auto found = mLines.find(key);
  if (found == mLines.end()) {
    if (mLines.size() >= kLineCacheLimit)
      Clear();
    found =
        mLines.emplace(std::move(key), Render(font, pixelSize, subpixel, std::string(utf8, length).c_str()))
            .first;
  }
  // A line without ink is cached with a null mask, so blank text is not laid out again on each
  // redraw.
  return found->second.mask ? &found->second : nullptr;
}

void CairoTextLines::Clear() {
  for (auto& [key, line] : mLines)
    if (line.mask)
      cairo_surface_destroy(line.mask);
  mLines.clear();
}

CairoTextLines::Line CairoTextLines::Render(IFont& font, float pixelSize, int subpixel,
                                            const char* utf8) const {
  struct Placed {
    std::shared_ptr<const IGlyph> glyph;
    int x, y;
  };
  std::vector<Placed> placed;
  // The bounds start inverted, so the first glyph with ink sets all four.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  float pen = static_cast<float>(subpixel) / IFont::kSubpixelSteps;
  int previous = -1;
  for (const char* p = utf8; *p;) {
    const int glyphIndex = font.GlyphIndex(NextCodepoint(p));
    if (previous >= 0)
      pen += font.Kerning(previous, glyphIndex, pixelSize);
    // floor, not a cast, keeps the fraction positive when kerning moves the pen left of zero:
    // -0.25 gives whole -1 and fraction 0.75. For a tiny negative pen the fraction can round to
    // 1.0, and the min below keeps the step in range.
    const float whole = std::floor(pen);
    const int sub =
        std::min(IFont::kSubpixelSteps - 1, static_cast<int>((pen - whole) * IFont::kSubpixelSteps));
    std::shared_ptr<const IGlyph> glyph = font.Glyph(glyphIndex, pixelSize, sub);
    // A glyph without coverage, such as a space, adds nothing to the bounds but still advances the
    // pen and takes part in kerning.
    if (!glyph->coverage.empty()) {
      const int x = static_cast<int>(whole) + glyph->x0, y = glyph->y0;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + glyph->width);
      bottom = std::max(bottom, y + glyph->height);
      placed.push_back({std::move(glyph), x, y});
    }
    pen += font.Advance(glyphIndex, pixelSize);
    previous = glyphIndex;
  }
  Line line;
  if (placed.empty())
    return line;
  line.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top);
  if (cairo_surface_status(line.mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(line.mask);
    line.mask = nullptr;
    return line;
  }
  // cairo needs a flush before its pixels are touched directly and mark_dirty afterwards.
  cairo_surface_flush(line.mask);
  unsigned char* data = cairo_image_surface_get_data(line.mask);
  const int stride = cairo_image_surface_get_stride(line.mask);
  // Glyphs that touch add up, as their coverage does.
  for (const Placed& p : placed)
    for (int row = 0; row < p.glyph->height; ++row) {
      unsigned char* out = data + static_cast<size_t>(p.y - top + row) * stride + (p.x - left);
      const unsigned char* in = p.glyph->coverage.data() + static_cast<size_t>(row) * p.glyph->stride;
      // The surface starts out zeroed, and sums saturate: 200 plus 100 gives 255 instead of
      // wrapping to 44.
      for (int col = 0; col < p.glyph->width; ++col)
        out[col] = static_cast<unsigned char>(std::min(255, out[col] + in[col]));
    }
  cairo_surface_mark_dirty(line.mask);
  line.x0 = left;
  line.y0 = top;
  return line;
}

} // namespace iplug::igraphics
