#pragma once

#include <vector>

#include "iplug/igraphics/IGraphicsStructs.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace iplug::igraphics {

// Vertical gradients painted once into images and used again as sources. pixman works a
// gradient out pixel by pixel, a copy from an image costs a fraction of that, and a moving meter
// bar asks for the same gradient every frame. A vertical gradient is the same in every column,
// so one image serves any left edge and any width up to its own.
class CairoGradientStrips {
public:
  CairoGradientStrips() = default;
  CairoGradientStrips(const CairoGradientStrips&) = delete;
  CairoGradientStrips& operator=(const CairoGradientStrips&) = delete;
  ~CairoGradientStrips() { Clear(); }

  // A source for the gradient from top at device row y0 to bottom at y1 (pixel edges, padded
  // beyond them), good for device pixels [left, right) × [rowTop, rowBottom) under a user-space
  // scale; null when no image can be made. Valid until the next call.
  cairo_pattern_t* Get(const IColor& top, const IColor& bottom, double y0, double y1, int left, int right,
                       int rowTop, int rowBottom, double scale);
  void Clear();

private:
  struct Strip {
    IColor top, bottom;
    double y0, y1;
    int rowTop, rowBottom, width;
    cairo_pattern_t* pattern;
  };
  static cairo_pattern_t* Render(const Strip& strip);

  std::vector<Strip> mStrips;
};

} // namespace iplug::igraphics
