#pragma once

#include "iplug/igraphics/IControl.h"

namespace iplug::igraphics {

// A plain fill, optionally framed; it lets the mouse through.
class IPanelControl : public IControl {
public:
  IPanelControl(const IRECT& bounds, const IColor& color, bool drawFrame = false)
      : IControl(bounds), mColor(color), mDrawFrame(drawFrame) {
    SetIgnoreMouse(true);
  }

  void Draw(IGraphics& g) override;
  bool IsOpaque() const override { return mColor.A == 255; }

private:
  IColor mColor;
  bool mDrawFrame;
};

} // namespace iplug::igraphics
