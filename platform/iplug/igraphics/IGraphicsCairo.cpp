/*
 * Draws the editor through cairo into an image in memory, which callers can read pixel by pixel or
 * save as a PNG. BeginRegion clips to an area given in pixels and then applies the editor scale,
 * PushClip and PopClip narrow and widen that clip, and EndRegion restores the state before it. The
 * shape methods draw on whatever mCairo points to: BeginLayerImage puts a layer's context there
 * and EndLayerImage puts the outer one back. Begins and ends must therefore nest strictly, as they
 * share cairo's save stack and mCairo.
 */
#include "iplug/igraphics/IGraphicsCairo.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <cmath>

#include "iplug/igraphics/CairoGradientStrips.h"
#include "iplug/igraphics/CairoTextLines.h"
#include "iplug/igraphics/IFont.h"
#include "iplug/igraphics/PixmanImageOver.h"
#include "iplug/igraphics/PngFile.h"

namespace iplug::igraphics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Our angles run clockwise from twelve o'clock; cairo's from three o'clock.
double ToCairoRadians(float degrees) {
  return (degrees - 90.0) * kPi / 180.0;
}

void SetSource(cairo_t* cr, const IColor& c) {
  cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, const IColor& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

} // namespace

IGraphicsCairo::IGraphicsCairo(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale), mTextLines(std::make_unique<CairoTextLines>()),
      mGradientStrips(std::make_unique<CairoGradientStrips>()) {
  OnBackingResize();
}

IGraphicsCairo::~IGraphicsCairo() {
  // Controls go first: none of them may outlive the surface they draw on.
  RemoveAllControls();
  if (mCairo)
    cairo_destroy(mCairo);
  if (mSurface)
    cairo_surface_destroy(mSurface);
}

// Surface and context are replaced together, because a cairo context stays bound to the surface it
// was made for. Pointers taken earlier from GetSurface() or GetPixels() must be fetched again
// afterwards.
void IGraphicsCairo::OnBackingResize() {
  if (mGradientStrips)
    mGradientStrips->Clear(); // made for the old scale
  if (mCairo)
    cairo_destroy(mCairo);
  if (mSurface)
    cairo_surface_destroy(mSurface);
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WindowWidth(), WindowHeight());
  mCairo = cairo_create(mSurface);
  cairo_set_tolerance(mCairo, 0.5);
}

const unsigned char* IGraphicsCairo::GetPixels() const {
  // Cairo may hold drawing back; the flush completes it before the memory is read directly.
  cairo_surface_flush(mSurface);
  return cairo_image_surface_get_data(mSurface);
}

int IGraphicsCairo::GetStride() const {
  return cairo_image_surface_get_stride(mSurface);
}

unsigned int IGraphicsCairo::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= WindowWidth() || y >= WindowHeight())
    return 0;
  const unsigned char* data = GetPixels();
  if (!data) // an image too large to make
    return 0;
  const unsigned char* row = data + static_cast<size_t>(y) * GetStride();
  const unsigned int p = reinterpret_cast<const uint32_t*>(row)[x];
  const unsigned int a = p >> 24;
  // A fully transparent pixel has no colour to recover, and the division below needs a nonzero
  // alpha.
  if (a == 0)
    return 0;
  // Adding a / 2 rounds to nearest: with a = 128, a stored 64 gives (64 * 255 + 64) / 128 = 128.
  // The cap covers a channel larger than its alpha.
  auto unpremultiply = [a](unsigned int v) { return std::min(255u, (v * 255u + a / 2) / a); };
  return (a << 24) | (unpremultiply((p >> 16) & 0xFF) << 16) | (unpremultiply((p >> 8) & 0xFF) << 8) |
         unpremultiply(p & 0xFF);
}

bool IGraphicsCairo::WritePNG(const char* path) const {
  cairo_surface_flush(mSurface);
  return WritePngFile(path, reinterpret_cast<const uint32_t*>(GetPixels()), WindowWidth(), WindowHeight(),
                      static_cast<size_t>(GetStride()), PngPixels::kPremultiplied);
}

void IGraphicsCairo::BeginRegion(const IRECT& pixelRect, bool clear) {
  mRegionPixels = mClipPixels = pixelRect;
  cairo_save(mCairo);
  cairo_identity_matrix(mCairo);
  cairo_rectangle(mCairo, pixelRect.L, pixelRect.T, pixelRect.W(), pixelRect.H());
  cairo_clip(mCairo);
  if (clear) {
    // CLEAR wipes to transparent, and the clip just set confines that to the region. OVER must
    // come back, or the shapes drawn next would erase too.
    cairo_set_operator(mCairo, CAIRO_OPERATOR_CLEAR);
    cairo_paint(mCairo);
    cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
  }
  const double s = GetTotalScale();
  cairo_scale(mCairo, s, s);
}

void IGraphicsCairo::EndRegion() {
  mRegionPixels = mClipPixels = IRECT();
  cairo_restore(mCairo);
}

// Narrows the clip in two places: in cairo, and in mClipPixels, which DrawLayerImage passes to
// pixman. Each call leaves one cairo_save and one mOuterClips entry behind, even on the early
// return, so PopClip undoes both cases the same way.
void IGraphicsCairo::PushClip(const IRECT& pixelRect) {
  mOuterClips.push_back(mClipPixels);
  mClipPixels = mClipPixels.Intersect(pixelRect);
  cairo_save(mCairo);
  // A clip that covers the whole region cuts nothing off, so cairo is spared it. That holds only
  // on the backing image: a layer's context starts without the region's clip.
  if (!mRegionPixels.Empty() && pixelRect.Contains(mRegionPixels) && mOuterCairos.empty())
    return;
  // The inner save and restore only swap the matrix. Cairo keeps the current path outside the
  // saved state, so the rectangle laid down in pixels survives the restore and is what cairo_clip
  // uses.
  cairo_save(mCairo);
  cairo_identity_matrix(mCairo);
  cairo_rectangle(mCairo, pixelRect.L, pixelRect.T, pixelRect.W(), pixelRect.H());
  cairo_restore(mCairo);
  cairo_clip(mCairo);
}

void IGraphicsCairo::PopClip() {
  if (!mOuterClips.empty()) {
    mClipPixels = mOuterClips.back();
    mOuterClips.pop_back();
  }
  cairo_restore(mCairo);
}

void IGraphicsCairo::BeginLayerImage(const IRECT& pixelRect) {
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(pixelRect.W())),
                                 std::max(1, static_cast<int>(pixelRect.H())));
  // The layer's pixels keep the backing image's coordinates, so that everything lands on the
  // same pixel grid as when drawn straight.
  cairo_surface_set_device_offset(image, -pixelRect.L, -pixelRect.T);
  mOuterCairos.push_back(mCairo);
  mCairo = cairo_create(image);
  cairo_surface_destroy(image);
  // A new context inherits nothing from the outer one, so tolerance and scale are set again.
  cairo_set_tolerance(mCairo, 0.5);
  const double s = GetTotalScale();
  cairo_scale(mCairo, s, s);
}

std::shared_ptr<void> IGraphicsCairo::EndLayerImage() {
  if (mOuterCairos.empty())
    return nullptr;
  // cairo_get_target only lends the surface, so a reference is taken before the context that holds
  // it is destroyed.
  cairo_surface_t* image = cairo_surface_reference(cairo_get_target(mCairo));
  const bool ok =
      cairo_status(mCairo) == CAIRO_STATUS_SUCCESS && cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(mCairo);
  mCairo = mOuterCairos.back();
  mOuterCairos.pop_back();
  cairo_surface_flush(image);
  // held now owns that reference, so a failed layer's image is released when null is returned.
  std::shared_ptr<void> held(image, [](void* p) { cairo_surface_destroy(static_cast<cairo_surface_t*>(p)); });
  return ok ? held : nullptr;
}

void IGraphicsCairo::DrawLayerImage(const ILayer& layer) {
  // Straight onto the backing image through a known box clip: the same pixman call cairo's
  // paint would come to, without its setup.
  if (mOuterCairos.empty() && !mClipPixels.Empty()) {
    const IRECT& at = layer.PixelBounds();
    PixmanImageOver(mSurface, static_cast<cairo_surface_t*>(layer.Image().get()), static_cast<int>(at.L),
                    static_cast<int>(at.T), static_cast<int>(mClipPixels.L), static_cast<int>(mClipPixels.T),
                    static_cast<int>(mClipPixels.R), static_cast<int>(mClipPixels.B));
    return;
  }
  cairo_save(mCairo);
  cairo_identity_matrix(mCairo);
  // The device offset set in BeginLayerImage applies to a source as well, so a layer begun at
  // pixel 100, 40 lands there again although the origin given is 0, 0.
  cairo_set_source_surface(mCairo, static_cast<cairo_surface_t*>(layer.Image().get()), 0.0, 0.0);
  cairo_paint(mCairo);
  cairo_restore(mCairo);
}

void IGraphicsCairo::SetColor(const IColor& color) {
  SetSource(mCairo, color);
}

void IGraphicsCairo::RoundRectPath(const IRECT& r, float radius) {
  // Corners can take at most half the shorter side: a 40 by 10 rectangle with radius 8 gets 5. A
  // zero or negative radius ends as a plain rectangle.
  const double rad = std::clamp<double>(radius, 0.0, 0.5 * std::min(r.W(), r.H()));
  if (rad <= 0.0) {
    cairo_rectangle(mCairo, r.L, r.T, r.W(), r.H());
    return;
  }
  // Drops the current point, from which cairo_arc would otherwise draw a line to the first corner.
  // The later arcs use that same line for the straight sides.
  cairo_new_sub_path(mCairo);
  cairo_arc(mCairo, r.R - rad, r.T + rad, rad, -kPi / 2, 0);
  cairo_arc(mCairo, r.R - rad, r.B - rad, rad, 0, kPi / 2);
  cairo_arc(mCairo, r.L + rad, r.B - rad, rad, kPi / 2, kPi);
  cairo_arc(mCairo, r.L + rad, r.T + rad, rad, kPi, 1.5 * kPi);
  cairo_close_path(mCairo);
}

void IGraphicsCairo::FillRect(const IColor& color, const IRECT& r) {
  SetColor(color);
  cairo_rectangle(mCairo, r.L, r.T, r.W(), r.H());
  cairo_fill(mCairo);
}

void IGraphicsCairo::DrawRect(const IColor& color, const IRECT& r, float thickness) {
  SetColor(color);
  cairo_set_line_width(mCairo, thickness);
  // Cairo centres a stroke on its path. Moving the path in by half the thickness keeps the outline
  // inside r: 2 thick on 0 to 100 runs the path from 1 to 99.
  const double inset = 0.5 * thickness;
  cairo_rectangle(mCairo, r.L + inset, r.T + inset, r.W() - thickness, r.H() - thickness);
  cairo_stroke(mCairo);
}

void IGraphicsCairo::FillRoundRect(const IColor& color, const IRECT& r, float radius) {
  SetColor(color);
  RoundRectPath(r, radius);
  cairo_fill(mCairo);
}

void IGraphicsCairo::DrawRoundRect(const IColor& color, const IRECT& r, float radius, float thickness) {
  SetColor(color);
  cairo_set_line_width(mCairo, thickness);
  RoundRectPath(r.GetPadded(-0.5f * thickness), radius);
  cairo_stroke(mCairo);
}

void IGraphicsCairo::FillCircle(const IColor& color, float cx, float cy, float r) {
  SetColor(color);
  cairo_new_path(mCairo);
  cairo_arc(mCairo, cx, cy, r, 0, 2 * kPi);
  cairo_fill(mCairo);
}

void IGraphicsCairo::DrawCircle(const IColor& color, float cx, float cy, float r, float thickness) {
  SetColor(color);
  cairo_set_line_width(mCairo, thickness);
  cairo_new_path(mCairo);
  cairo_arc(mCairo, cx, cy, r, 0, 2 * kPi);
  cairo_stroke(mCairo);
}

void IGraphicsCairo::DrawArc(const IColor& color, float cx, float cy, float r, float fromDeg, float toDeg,
                             float thickness) {
  // cairo_arc sweeps toward growing angles, so the ends are put in order first. An arc over twelve
  // o'clock needs a negative start: -10 to 10 covers 20 degrees, while 350 to 10 becomes 10 to 350
  // and covers 340.
  if (toDeg < fromDeg)
    std::swap(fromDeg, toDeg);
  SetColor(color);
  cairo_set_line_width(mCairo, thickness);
  cairo_set_line_cap(mCairo, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(mCairo);
  cairo_arc(mCairo, cx, cy, r, ToCairoRadians(fromDeg), ToCairoRadians(toDeg));
  cairo_stroke(mCairo);
  // The other stroking methods set no cap, so the butt ends they count on are restored.
  cairo_set_line_cap(mCairo, CAIRO_LINE_CAP_BUTT);
}

void IGraphicsCairo::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) {
  SetColor(color);
  cairo_set_line_width(mCairo, thickness);
  cairo_new_path(mCairo);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_stroke(mCairo);
}

void IGraphicsCairo::FillRadialGradient(const IColor& inner, const IColor& outer, float cx, float cy,
                                        float r) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, r);
  AddStop(p, 0.0, inner);
  AddStop(p, 1.0, outer);
  cairo_set_source(mCairo, p);
  cairo_new_path(mCairo);
  cairo_arc(mCairo, cx, cy, r, 0, 2 * kPi);
  cairo_fill(mCairo);
  cairo_pattern_destroy(p);
}

void IGraphicsCairo::FillVerticalGradient(const IColor& top, const IColor& bottom, const IRECT& r,
                                          float radius) {
  // The strip is requested in pixels: the exact top and bottom, then the rectangle widened to
  // whole pixels. When none is returned, a linear cairo pattern in editor units does the job
  // instead.
  const double s = GetTotalScale();
  const auto whole = [](double v) { return static_cast<int>(v); };
  cairo_pattern_t* strip = mGradientStrips->Get(top, bottom, r.T * s, r.B * s, whole(std::floor(r.L * s)),
                                                whole(std::ceil(r.R * s)), whole(std::floor(r.T * s)),
                                                whole(std::ceil(r.B * s)), s);
  if (strip) {
    cairo_set_source(mCairo, strip);
    RoundRectPath(r, radius);
    cairo_fill(mCairo);
    return;
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0.0, r.T, 0.0, r.B);
  AddStop(p, 0.0, top);
  AddStop(p, 1.0, bottom);
  cairo_set_source(mCairo, p);
  RoundRectPath(r, radius);
  cairo_fill(mCairo);
  cairo_pattern_destroy(p);
}

float IGraphicsCairo::MeasureText(const IText& text, const char* str) const {
  const IFont* font = GetFont(text.mFont);
  return font && str ? font->LineWidth(str, text.mSize) : 0.f;
}

// Glyphs are rasterised at the image's own pixel size and placed on whole-pixel baselines
// (quarter pixels across), so text stays crisp at every scale.
void IGraphicsCairo::DrawText(const IText& text, const char* str, const IRECT& bounds) {
  IFont* font = GetFont(text.mFont);
  if (!font || !str || !*str || text.mFGColor.A == 0)
    return;
  const double s = GetTotalScale();
  const float px = static_cast<float>(text.mSize * s);
  // The negated test turns away a NaN size as well as a tiny one.
  if (!(px > 0.5f) || px > 2000.f)
    return;
  const IRECT box = bounds.GetScaled(static_cast<float>(s));
  const float width = font->LineWidth(str, px);
  const float ascent = font->Ascent(px), descent = font->Descent(px);

  float x = text.mAlign == kNear ? box.L : text.mAlign == kFar ? box.R - width : box.MW() - 0.5f * width;
  // The middle case centres the span from ascent to descent: with 12 and 4 around a centre of 20
  // the baseline is 24, and the text reaches from 12 to 28.
  float baseline = text.mVAlign == kTop      ? box.T + ascent
                   : text.mVAlign == kBottom ? box.B - descent
                                             : box.MH() + 0.5f * (ascent - descent);

  cairo_save(mCairo);
  cairo_identity_matrix(mCairo);
  if (text.mAngle != 0.f) {
    cairo_translate(mCairo, box.MW(), box.MH());
    cairo_rotate(mCairo, text.mAngle * kPi / 180.0);
    cairo_translate(mCairo, -box.MW(), -box.MH());
  }
  SetColor(text.mFGColor);
  // Splits x into a whole pixel and a step across it: in quarters, 10.6 gives 10 and step 2. For a
  // tiny negative x the float difference can round up to 1, and the min then holds it to the last
  // step.
  const float whole = std::floor(x);
  const int subpixel =
      std::min(IFont::kSubpixelSteps - 1, static_cast<int>((x - whole) * IFont::kSubpixelSteps));
  if (const CairoTextLines::Line* line = mTextLines->Get(*font, px, subpixel, str))
    cairo_mask_surface(mCairo, line->mask, whole + line->x0, std::round(baseline) + line->y0);
  cairo_restore(mCairo);
}

} // namespace iplug::igraphics
