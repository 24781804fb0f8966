/*
 * Draws a rotary knob and turns drags, wheel steps and double-clicks into normalized values from 0
 * to 1. Input goes through SetValueFromUserInput, and Draw derives the arc, the pointer and the
 * value text from mValue. A drag keeps its own running value in mDragValue, which OnMouseDown must
 * initialise before OnMouseDrag adds to it.
 */
#include "iplug/igraphics/controls/IVKnobControl.h"

#include <algorithm>
#include <cmath>

#include "iplug/IParam.h"
#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

namespace {

// Shift multiplies the gearing of a drag by this and divides the wheel step by it.
constexpr double kFineFactor = 10.0;
constexpr double kWheelStep = 0.01;
constexpr float kPi = 3.14159265f;

} // namespace

// The gearing divides the drag distance, so zero, negative or NaN values are replaced by 1.
IVKnobControl::IVKnobControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style, bool,
                             bool valueInWidget, float a1, float a2, float aAnchor, EDirection direction,
                             double gearing, float trackSize)
    : IControl(bounds, paramIdx), IVectorBase(style, false, valueInWidget), mA1(a1), mA2(a2),
      mAnchor(aAnchor), mDirection(direction), mGearing(gearing > 0.0 ? gearing : 1.0),
      mTrackSize(trackSize) {
  SetLabelStr(label);
  MakeRects(mRECT);
}

float IVKnobControl::ValueAngle() const {
  // Linear between the two ends: with -135 and 135, a value of 0.75 gives -135 + 0.75 * 270 = 67.5
  // degrees.
  return mA1 + static_cast<float>(mValue) * (mA2 - mA1);
}

std::string IVKnobControl::ValueText() const {
  const IParam* param = GetParam();
  if (!param)
    return {};
  std::string text = param->GetDisplayText(param->FromNormalized(mValue));
  if (*param->GetLabel())
    text.append(" ").append(param->GetLabel());
  return text;
}

void IVKnobControl::Draw(IGraphics& g) {
  DrawLabel(g);
  // Refreshed on each draw so that the text follows the value. Without a parameter it is empty,
  // and DrawValue then draws nothing.
  mValueStr = ValueText();
  DrawValue(g);

  const IRECT& w = mWidgetBounds;
  const float cx = w.MW(), cy = w.MH();
  // Half the track's thickness is taken off so that the stroke stays inside the widget. A 60 by 60
  // widget with a track of 2 gives outer = 30 - 1 - 1 = 28 and body = 28 - 2 - 4 = 22.
  const float outer = 0.5f * std::min(w.W(), w.H()) - 0.5f * mTrackSize - 1.f;
  const float body = outer - mTrackSize - 4.f;
  if (outer <= 0.f || body <= 0.f)
    return;

  // The track, then the value's part of it from the anchor.
  const IColor& arc = mStyle.GetColor(kX1);
  g.DrawArc(arc.WithOpacity(0.16f * arc.A / 255.f), cx, cy, outer, mA1, mA2, mTrackSize);
  const float angle = ValueAngle();
  // The value can lie on either side of the anchor, so the angles are put in order; an almost
  // empty arc is skipped.
  if (std::fabs(angle - mAnchor) > 0.01f)
    g.DrawArc(arc, cx, cy, outer, std::min(angle, mAnchor), std::max(angle, mAnchor), mTrackSize);

  if (mStyle.drawShadows)
    g.FillCircle(mStyle.GetColor(kSH), cx, cy + std::min(mStyle.shadowOffset, 2.5f), body);
  // The body catches the light from above.
  const IColor face = mDragging ? mStyle.GetColor(kPR) : mStyle.GetColor(kFG);
  const IRECT disc(cx - body, cy - body, cx + body, cy + body);
  g.FillVerticalGradient(face.LerpTo(COLOR_WHITE, 0.22f), face.LerpTo(COLOR_WHITE, 0.03f), disc, body);
  if (GetMouseIsOver() || mDragging)
    g.FillCircle(IColor(16, 255, 255, 255), cx, cy, body);
  if (mStyle.drawFrame)
    g.DrawCircle(mStyle.GetColor(kFR), cx, cy, body - 0.5f * mStyle.frameThickness, mStyle.frameThickness);

  // The pointer, from near the centre to near the rim.
  const float rad = (angle - 90.f) * kPi / 180.f;
  const float c = std::cos(rad), s = std::sin(rad);
  g.DrawLine(mStyle.GetColor(kFR), cx + c * body * 0.35f, cy + s * body * 0.35f, cx + c * (body - 3.f),
             cy + s * (body - 3.f), std::max(2.f, mTrackSize));
}

void IVKnobControl::OnMouseDown(float, float, const IMouseMod&) {
  mDragging = true;
  // Movement adds up here rather than in mValue, so small steps would not be lost if the stored
  // value were rounded.
  mDragValue = mValue;
  if (mStyle.hideCursor && GetUI())
    GetUI()->HideMouseCursor(true);
  SetDirty(false);
}

void IVKnobControl::OnMouseUp(float, float, const IMouseMod&) {
  mDragging = false;
  if (mStyle.hideCursor && GetUI())
    GetUI()->HideMouseCursor(false);
  SetDirty(false);
}

void IVKnobControl::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod) {
  const double gearing = mod.S ? mGearing * kFineFactor : mGearing;
  // Upward movement has a negative dY and must raise the value. On a control 100 high with a
  // gearing of 4, 40 units up add 0.4 / 4 = 0.1, or 0.01 with Shift.
  const double travel = mDirection == kVertical ? -dY / mRECT.H() : dX / mRECT.W();
  // Bounds of zero size make the division infinite or NaN, and a NaN would pass through clamp and
  // stay in mDragValue.
  if (!std::isfinite(travel))
    return;
  // Dragging past an end keeps no overshoot: turning back moves the knob at once.
  mDragValue = std::clamp(mDragValue + travel / gearing, 0.0, 1.0);
  SetValueFromUserInput(mDragValue);
}

void IVKnobControl::OnMouseDblClick(float, float, const IMouseMod&) {
  if (const IParam* param = GetParam())
    SetValueFromUserInput(param->GetDefault(true));
}

void IVKnobControl::OnMouseWheel(float, float, const IMouseMod& mod, float d) {
  const double step = mod.S ? kWheelStep / kFineFactor : kWheelStep;
  SetValueFromUserInput(std::clamp(mValue + step * d, 0.0, 1.0));
}

} // namespace iplug::igraphics
