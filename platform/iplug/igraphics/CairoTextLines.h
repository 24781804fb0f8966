#pragma once

#include <string>
#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class IFont;

// Lines of text rasterised once into 8-bit coverage masks, found again by font, pixel size,
// the pen's quarter-pixel offset and the text: a redraw then costs one mask per line.
class CairoTextLines {
public:
  struct Line {
    cairo_surface_t* mask = nullptr;
    int x0 = 0, y0 = 0; // of the mask, from the whole-pixel pen position and the baseline
  };

  CairoTextLines() = default;
  CairoTextLines(const CairoTextLines&) = delete;
  CairoTextLines& operator=(const CairoTextLines&) = delete;
  ~CairoTextLines() { Clear(); }

  // The first line of utf8 (up to a line feed); null when nothing of it has ink.
  const Line* Get(IFont& font, float pixelSize, int subpixel, const char* utf8);
  void Clear();

private:
  Line Render(IFont& font, float pixelSize, int subpixel, const char* utf8) const;

  std::unordered_map<std::string, Line> mLines;
};

} // namespace iplug::igraphics
