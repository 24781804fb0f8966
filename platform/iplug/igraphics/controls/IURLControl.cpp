/*
 * Draws text that works as a link. OnMouseDown asks the UI to open the address and sets mClicked
 * only if that succeeds, and Draw picks the colour from the mouse position first and from mClicked
 * second.
 */
#include "iplug/igraphics/controls/IURLControl.h"

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

IURLControl::IURLControl(const IRECT& bounds, const char* str, const char* url, const IText& text,
                         const IColor& bgColor, const IColor& mouseOverColor, const IColor& clickedColor)
    : ITextControl(bounds, str, text, bgColor), mURL(url ? url : ""), mOriginalColor(text.mFGColor),
      mMouseOverColor(mouseOverColor), mClickedColor(clickedColor) {
  // Presses must reach this control, so mouse input is switched on here whatever the base class
  // chose.
  SetIgnoreMouse(false);
}

void IURLControl::Draw(IGraphics& g) {
  if (mBGColor.A > 0)
    g.FillRect(mBGColor, mRECT);
  const bool over = GetMouseIsOver();
  const IColor color = over ? mMouseOverColor : mClicked ? mClickedColor : mOriginalColor;
  g.DrawText(mText.WithFGColor(color), mStr.c_str(), mRECT);
  if (over) {
    // The underline spans the text, not the bounds, so its start follows the alignment: centred
    // text 40 wide in bounds from 0 to 100 starts at 50 - 20 = 30.
    const float w = g.MeasureText(mText, mStr.c_str());
    const float left = mText.mAlign == kNear  ? mRECT.L
                       : mText.mAlign == kFar ? mRECT.R - w
                                              : mRECT.MW() - 0.5f * w;
    const float y = mText.mVAlign == kBottom ? mRECT.B - 0.5f
                    : mText.mVAlign == kTop  ? mRECT.T + mText.mSize
                                             : mRECT.MH() + 0.5f * mText.mSize;
    g.DrawLine(color, left, y, left + w, y, 1.f);
  }
}

// A failed spawn leaves the link as it was.
void IURLControl::OnMouseDown(float, float, const IMouseMod&) {
  if (GetUI() && GetUI()->OpenURL(mURL.c_str())) {
    mClicked = true;
    SetDirty(false);
  }
}

} // namespace iplug::igraphics
