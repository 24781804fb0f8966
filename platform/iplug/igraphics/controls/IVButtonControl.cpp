/*
 * Implements a momentary button and a toggle over the same face drawing. The button holds 1 from
 * the press until its animation ends, while the toggle flips its value on each press and keeps it,
 * since it overrides the reset in OnEndAnimation. Both read mValue against 0.5 when they draw.
 */
#include "iplug/igraphics/controls/IVButtonControl.h"

#include <algorithm>

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

IVButtonControl::IVButtonControl(const IRECT& bounds, IActionFunction actionFunc, const char* label,
                                 const IVStyle& style, bool labelInButton, bool valueInButton, EVShape shape)
    : IControl(bounds, std::move(actionFunc)), IVectorBase(style, labelInButton, valueInButton),
      mShape(shape) {
  SetLabelStr(label);
  // The label has to be set first, because MakeRects reserves a label area only for a label that
  // is not empty.
  MakeRects(mRECT);
}

void IVButtonControl::DrawFace(IGraphics& g, bool pressed, bool on) {
  const IRECT& face = mWidgetBounds;
  if (mShape == EVShape::Ellipse) {
    // The circle fits the shorter side and stays one unit inside it: a 40 by 30 face gives 0.5 *
    // 30 - 1 = 14.
    const float r = 0.5f * std::min(face.W(), face.H()) - 1.f;
    g.FillCircle(pressed ? mStyle.GetColor(kPR) : mStyle.GetColor(kFG), face.MW(), face.MH(), r);
    if (mStyle.drawFrame)
      g.DrawCircle(mStyle.GetColor(kFR), face.MW(), face.MH(), r, mStyle.frameThickness);
  } else {
    DrawPressableRect(g, face, pressed, GetMouseIsOver(), on);
  }
  DrawSplash(g, face, IsAnimating());
}

void IVButtonControl::Draw(IGraphics& g) {
  DrawFace(g, mValue > 0.5, false);
  if (!mLabelInWidget)
    DrawLabel(g);
  else if (mStyle.showLabel && !mLabelStr.empty())
    g.DrawText(mStyle.labelText.WithVAlign(kMiddle), mLabelStr.c_str(), mWidgetBounds);
  DrawValue(g);
}

void IVButtonControl::OnMouseDown(float, float, const IMouseMod&) {
  SetValue(1.0);
  SetDirty(true);
}

void IVButtonControl::OnEndAnimation() {
  SetValue(0.0);
  IControl::OnEndAnimation();
}

// The label gets its own area above the face, while the off or on text is drawn over the face
// itself.
IVToggleControl::IVToggleControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                                 const char* offText, const char* onText)
    : IVButtonControl(bounds, SplashClickActionFunc, label, style, false, true),
      mOffText(offText ? offText : ""), mOnText(onText ? onText : "") {
  SetParamIdx(paramIdx);
}

void IVToggleControl::Draw(IGraphics& g) {
  const bool on = mValue > 0.5;
  // A value of 1 means switched on here, not held down, so the face is never drawn pressed.
  DrawFace(g, false, on);
  DrawLabel(g);
  const std::string& text = on ? mOnText : mOffText;
  if (mStyle.showValue && !text.empty())
    g.DrawText(mStyle.valueText.WithVAlign(kMiddle), text.c_str(), mWidgetBounds);
}

void IVToggleControl::OnMouseDown(float, float, const IMouseMod&) {
  SetValue(mValue > 0.5 ? 0.0 : 1.0);
  SetDirty(true);
}

} // namespace iplug::igraphics
