#pragma once

#include "iplug/igraphics/IControl.h"

namespace iplug::igraphics {

// The handle in the lower-right corner of the editor. The context routes its drags; this
// control only draws the grip and keeps to the corner.
class ICornerResizerControl : public IControl {
public:
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color = COLOR_TRANSLUCENT,
                        const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnResize() override;

private:
  float mSize;
  IColor mColor, mMouseOverColor, mDragColor;
  bool mDragging = false;
};

} // namespace iplug::igraphics
