/*
 * Cuts the requested box down to what both surfaces cover, then lets pixman blend that part
 * straight into the target's pixels. Cairo does not see this write, so it is flushed before and
 * told of the changed rectangle after.
 */
#include "iplug/igraphics/PixmanImageOver.h"

#include <cairo/cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>

namespace iplug::igraphics {

namespace {

// The image borrows the surface's pixels without copying or clearing them; unref drops just the
// wrapper.
pixman_image_t* Wrap(cairo_surface_t* surface) {
  return pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface),
                                           cairo_image_surface_get_height(surface),
                                           reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                           cairo_image_surface_get_stride(surface));
}

} // namespace

void PixmanImageOver(cairo_surface_t* target, cairo_surface_t* source, int sourceX, int sourceY, int left,
                     int top, int right, int bottom) {
  left = std::max({left, sourceX, 0});
  top = std::max({top, sourceY, 0});
  // With sourceX 10, a source 20 wide, a target 25 wide and a box from 5 to 50, left becomes 10
  // and right min(50, 30, 25) = 25.
  right = std::min(
      {right, sourceX + cairo_image_surface_get_width(source), cairo_image_surface_get_width(target)});
  bottom = std::min(
      {bottom, sourceY + cairo_image_surface_get_height(source), cairo_image_surface_get_height(target)});
  if (right <= left || bottom <= top)
    return;
  cairo_surface_flush(target);
  pixman_image_t* dst = Wrap(target);
  pixman_image_t* src = Wrap(source);
  if (dst && src)
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, left - sourceX, top - sourceY, 0, 0, left,
                             top, right - left, bottom - top);
  if (src)
    pixman_image_unref(src);
  if (dst)
    pixman_image_unref(dst);
  cairo_surface_mark_dirty_rectangle(target, left, top, right - left, bottom - top);
}

} // namespace iplug::igraphics
