/*
 * Caches vertical gradients as cairo image patterns. Get looks for a strip with the same colours,
 * end points and rows, has Render paint one if none fits, then sets the pattern's matrix for this
 * caller's position and scale. The cache owns one reference to each pattern, which Clear or a
 * replacement drops.
 */
#include "iplug/igraphics/CairoGradientStrips.h"

#include <cairo/cairo.h>

#include <algorithm>

namespace iplug::igraphics {

namespace {

// The editor has a few dozen gradients; many more means sizes went by (a drag through scales).
constexpr size_t kStripLimit = 128;

bool SameColor(const IColor& a, const IColor& b) {
  return a.A == b.A && a.R == b.R && a.G == b.G && a.B == b.B;
}

void AddStop(cairo_pattern_t* p, double offset, const IColor& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

} // namespace

cairo_pattern_t* CairoGradientStrips::Get(const IColor& top, const IColor& bottom, double y0, double y1,
                                          int left, int right, int rowTop, int rowBottom, double scale) {
  const int width = right - left;
  if (width <= 0 || rowBottom <= rowTop)
    return nullptr;
  // Width, left edge and scale are not compared: a wider image still serves, and the matrix set
  // below takes care of the other two.
  auto found = std::find_if(mStrips.begin(), mStrips.end(), [&](const Strip& s) {
    return SameColor(s.top, top) && SameColor(s.bottom, bottom) && s.y0 == y0 && s.y1 == y1 &&
           s.rowTop == rowTop && s.rowBottom == rowBottom;
  });
  // An image pattern is transparent outside its image by default, so a strip that is too narrow
  // would leave columns unpainted. It is replaced by a wider one.
  if (found != mStrips.end() && found->width < width) {
    cairo_pattern_destroy(found->pattern);
    mStrips.erase(found);
    found = mStrips.end();
  }
  if (found == mStrips.end()) {
    if (mStrips.size() >= kStripLimit)
      Clear();
    Strip strip{top, bottom, y0, y1, rowTop, rowBottom, width, nullptr};
    strip.pattern = Render(strip);
    // A failure is not cached, so the next call tries again.
    if (!strip.pattern)
      return nullptr;
    mStrips.push_back(strip);
    found = mStrips.end() - 1;
  }
  // User space to the image's pixels: the scale to device pixels, then the image's origin.
  cairo_matrix_t m;
  // With scale 2 and left 100, user x 50 is device pixel 100 and image column 0.
  cairo_matrix_init(&m, scale, 0.0, 0.0, scale, -left, -rowTop);
  cairo_pattern_set_matrix(found->pattern, &m);
  return found->pattern;
}

void CairoGradientStrips::Clear() {
  for (Strip& s : mStrips)
    cairo_pattern_destroy(s.pattern);
  mStrips.clear();
}

cairo_pattern_t* CairoGradientStrips::Render(const Strip& strip) {
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, strip.width, strip.rowBottom - strip.rowTop);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_t* cr = cairo_create(image);
  // Image row 0 is device row rowTop: with y0 10 and rowTop 8 the gradient starts at image row 2.
  cairo_pattern_t* gradient =
      cairo_pattern_create_linear(0.0, strip.y0 - strip.rowTop, 0.0, strip.y1 - strip.rowTop);
  AddStop(gradient, 0.0, strip.top);
  AddStop(gradient, 1.0, strip.bottom);
  cairo_set_source(cr, gradient);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
  cairo_destroy(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  // The pattern holds its own reference to the image, so this drops only the local one.
  cairo_surface_destroy(image);
  // Pixel for pixel: the image lies on the device grid.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  return pattern;
}

} // namespace iplug::igraphics
