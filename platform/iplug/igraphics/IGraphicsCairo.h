#pragma once

#include <memory>
#include <vector>

#include "iplug/igraphics/IGraphics.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class CairoGradientStrips;
class CairoTextLines;

// The drawing back end: cairo into an ARGB32 image surface of WindowWidth() × WindowHeight()
// pixels (premultiplied, native-endian 32-bit words), text through stb_truetype. The window
// layer reads the image through GetSurface() or GetPixels()/GetStride().
class IGraphicsCairo : public IGraphics {
public:
  IGraphicsCairo(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsCairo() override;

  cairo_surface_t* GetSurface() const { return mSurface; }
  const unsigned char* GetPixels() const;
  int GetStride() const;
  // One pixel of the image as 0xAARRGGBB, un-premultiplied; 0 outside the image.
  unsigned int GetPixel(int x, int y) const;
  // Writes the image as a PNG; false when it cannot be written.
  bool WritePNG(const char* path) const;

  void FillRect(const IColor& color, const IRECT& r) override;
  void DrawRect(const IColor& color, const IRECT& r, float thickness = 1.f) override;
  void FillRoundRect(const IColor& color, const IRECT& r, float radius) override;
  void DrawRoundRect(const IColor& color, const IRECT& r, float radius, float thickness = 1.f) override;
  void FillCircle(const IColor& color, float cx, float cy, float r) override;
  void DrawCircle(const IColor& color, float cx, float cy, float r, float thickness = 1.f) override;
  void DrawArc(const IColor& color, float cx, float cy, float r, float fromDeg, float toDeg,
               float thickness = 1.f) override;
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness = 1.f) override;
  void FillRadialGradient(const IColor& inner, const IColor& outer, float cx, float cy, float r) override;
  void FillVerticalGradient(const IColor& top, const IColor& bottom, const IRECT& r, float radius) override;
  void DrawText(const IText& text, const char* str, const IRECT& bounds) override;
  float MeasureText(const IText& text, const char* str) const override;

protected:
  void OnBackingResize() override;
  void BeginRegion(const IRECT& pixelRect, bool clear) override;
  void EndRegion() override;
  void PushClip(const IRECT& pixelRect) override;
  void PopClip() override;
  void BeginLayerImage(const IRECT& pixelRect) override;
  std::shared_ptr<void> EndLayerImage() override;
  void DrawLayerImage(const ILayer& layer) override;

private:
  void SetColor(const IColor& color);
  void RoundRectPath(const IRECT& r, float radius);

  cairo_surface_t* mSurface = nullptr;
  cairo_t* mCairo = nullptr;          // the backing image's, or the innermost layer's while one is drawn
  std::vector<cairo_t*> mOuterCairos; // under the layers being drawn
  IRECT mRegionPixels;                // the region being drawn: a control clip no smaller adds nothing
  IRECT mClipPixels;                  // the clip on the backing image while a region is drawn
  std::vector<IRECT> mOuterClips;     // under the control clips pushed
  std::unique_ptr<CairoTextLines> mTextLines;
  std::unique_ptr<CairoGradientStrips> mGradientStrips;
};

} // namespace iplug::igraphics
