#include "iplug/igraphics/controls/ILEDControl.h"

#include <algorithm>

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

void ILEDControl::Draw(IGraphics& g) {
  const float cx = mRECT.MW(), cy = mRECT.MH();
  const float half = 0.5f * std::min(mRECT.W(), mRECT.H());
  const float lens = half * 0.5f;
  const float lit = static_cast<float>(std::clamp(mValue, 0.0, 1.0));

  // A dark bezel, the lens in the lamp's colour (a dim trace of it when off), a glow around
  // a lit lamp and a small reflection on top.
  g.FillCircle(IColor(255, 14, 14, 14), cx, cy, lens + 2.f);
  const IColor off = mColor.LerpTo(IColor(255, 24, 24, 24), 0.78f);
  const IColor on = mColor;
  const IColor lensColor = off.LerpTo(on, lit);
  if (lit > 0.f)
    g.FillRadialGradient(mColor.WithOpacity(0.45f * lit), mColor.WithOpacity(0.f), cx, cy, half);
  g.FillRadialGradient(lensColor.LerpTo(COLOR_WHITE, 0.15f + 0.35f * lit), lensColor, cx, cy, lens);
  g.FillCircle(IColor(static_cast<int>(40 + 60 * lit), 255, 255, 255), cx - 0.3f * lens, cy - 0.35f * lens,
               0.32f * lens);
}

} // namespace iplug::igraphics
