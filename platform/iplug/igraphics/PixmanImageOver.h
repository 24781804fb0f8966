#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

// Composites a box of one ARGB32 image surface over another with pixman's OVER, as cairo does
// when it paints an image at a whole-pixel offset through a box clip, without cairo's setup of
// a pattern and a clip for each call. The box is in the target's pixels; the source's pixel
// (0, 0) lies at (sourceX, sourceY) there. Both surfaces must be ARGB32 image surfaces.
void PixmanImageOver(cairo_surface_t* target, cairo_surface_t* source, int sourceX, int sourceY, int left,
                     int top, int right, int bottom);

} // namespace iplug::igraphics
