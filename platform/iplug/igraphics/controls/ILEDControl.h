#pragma once

#include "iplug/igraphics/IControl.h"

namespace iplug::igraphics {

// An indicator lamp: lit in its colour at value 1, dark at 0, in between dimmed.
class ILEDControl : public IControl {
public:
  explicit ILEDControl(const IRECT& bounds, const IColor& color = COLOR_GREEN)
      : IControl(bounds), mColor(color) {
    SetIgnoreMouse(true);
  }

  void Draw(IGraphics& g) override;
  const IColor& GetColor() const { return mColor; }

private:
  IColor mColor;
};

} // namespace iplug::igraphics
