/*
 * Shows a fixed text over the whole of its bounds and takes no mouse input, drawing background,
 * frame and text in that order so that the text ends up on top.
 */
#include "iplug/igraphics/controls/IVLabelControl.h"

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

// A null text becomes an empty one, which Draw skips.
IVLabelControl::IVLabelControl(const IRECT& bounds, const char* str, const IVStyle& style)
    : IControl(bounds), IVectorBase(style), mStr(str ? str : "") {
  SetIgnoreMouse(true);
}

void IVLabelControl::Draw(IGraphics& g) {
  if (mStyle.GetColor(kBG).A > 0)
    g.FillRect(mStyle.GetColor(kBG), mRECT);
  if (mStyle.drawFrame)
    g.DrawRect(mStyle.GetColor(kFR), mRECT, mStyle.frameThickness);
  if (!mStr.empty())
    g.DrawText(mStyle.valueText, mStr.c_str(), mRECT);
}

} // namespace iplug::igraphics
