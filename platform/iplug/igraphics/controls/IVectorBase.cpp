/*
 * Provides the layout and drawing that the vector controls have in common. MakeRects stores the
 * label, value and widget areas, which DrawLabel, DrawValue and the controls read later, so it has
 * to run again after a change to the bounds, the label or the style's layout settings. The splash
 * uses the point and progress set through the header's setters.
 */
#include "iplug/igraphics/controls/IVectorBase.h"

#include <algorithm>
#include <cmath>

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

namespace {

// Leaves a tenth more than the text size and rounds up: size 14 gives 15.4, so 16.
float TextHeight(const IText& t) {
  return std::ceil(t.mSize * 1.1f);
}

} // namespace

void IVectorBase::MakeRects(const IRECT& bounds) {
  IRECT rest = bounds;
  // Cleared first, so that an area from an earlier layout does not survive when its text is no
  // longer shown.
  mLabelBounds = {};
  mValueBounds = {};
  if (mStyle.showLabel && !mLabelStr.empty() && !mLabelInWidget) {
    mLabelBounds = rest.GetFromTop(TextHeight(mStyle.labelText));
    rest = rest.GetReducedFromTop(mLabelBounds.H());
  }
  if (mStyle.showValue && !mValueInWidget) {
    mValueBounds = rest.GetFromBottom(TextHeight(mStyle.valueText));
    rest = rest.GetReducedFromBottom(mValueBounds.H());
  }
  // The fraction applies to what the texts leave over: bounds 100 high with two text areas of 16
  // leave 68, and a fraction of 0.5 makes the widget 34 high, centred in that space.
  const float frac = std::clamp(mStyle.widgetFrac, 0.f, 1.f);
  mWidgetBounds = rest.GetCentredInside(rest.W() * frac, rest.H() * frac);
  // Text inside the widget shares its final area, so this has to follow the widget's own
  // calculation.
  if (mLabelInWidget)
    mLabelBounds = mWidgetBounds;
  if (mValueInWidget)
    mValueBounds = mWidgetBounds;
}

void IVectorBase::DrawSplash(IGraphics& g, const IRECT& within, bool animating) const {
  if (!animating)
    return;
  const IColor& hl = mStyle.GetColor(kHL);
  // A highlight too faint to see on its own still shows the click, as a soft light.
  const IColor base = hl.A >= 40 ? hl : IColor(255, 255, 255, 255);
  // The circle fades as it grows. In an 80 by 40 area the radius goes from 20 at progress 0
  // through 50 at 0.5 to 80 at 1, where the opacity reaches zero.
  const float fade = 1.f - mSplashProgress;
  const float radius = std::max(within.W(), within.H()) * (0.25f + 0.75f * mSplashProgress);
  g.FillCircle(base.WithOpacity(0.22f * fade * (base.A / 255.f)), mSplashX, mSplashY, radius);
}

void IVectorBase::DrawLabel(IGraphics& g) const {
  if (mStyle.showLabel && !mLabelStr.empty() && !mLabelBounds.Empty())
    g.DrawText(mStyle.labelText, mLabelStr.c_str(), mLabelBounds);
}

void IVectorBase::DrawValue(IGraphics& g) const {
  if (mStyle.showValue && !mValueStr.empty() && !mValueBounds.Empty())
    g.DrawText(mStyle.valueText, mValueStr.c_str(), mValueBounds);
}

void IVectorBase::DrawPressableRect(IGraphics& g, const IRECT& r, bool pressed, bool mouseOver,
                                    bool on) const {
  // Roundness is a share of half the shorter side: 0.5 on a 40 by 20 face gives a radius of 5.
  // Zero or less falls back to 2.5.
  const float radius = mStyle.roundness > 0.f ? mStyle.roundness * 0.5f * std::min(r.W(), r.H()) : 2.5f;
  IRECT face = r.GetPadded(-1.f);
  if (pressed)
    face = face.GetTranslated(0.f, 1.f);
  if (mStyle.drawShadows && !pressed)
    g.FillRoundRect(mStyle.GetColor(kSH), face.GetTranslated(0.f, std::min(mStyle.shadowOffset, 2.f)),
                    radius);

  const IColor body = pressed ? mStyle.GetColor(kPR) : mStyle.GetColor(kFG);
  // The body lit a little from above reads as a raised key; a switched-on key glows faintly.
  IColor top = body.LerpTo(COLOR_WHITE, on ? 0.16f : 0.10f);
  IColor bottom = body.LerpTo(COLOR_BLACK, 0.2f);
  if (on) {
    top = top.LerpTo(mStyle.GetColor(kFR), 0.18f);
    bottom = bottom.LerpTo(mStyle.GetColor(kFR), 0.10f);
  }
  g.FillVerticalGradient(top, bottom, face, radius);
  if (mouseOver)
    g.FillRoundRect(IColor(18, 255, 255, 255), face, radius);
  // The highlight stops one radius short of each side, so it stays on the straight part of the top
  // edge.
  if (mStyle.emboss)
    g.DrawLine(IColor(50, 255, 255, 255), face.L + radius, face.T + 1.f, face.R - radius, face.T + 1.f);
  if (mStyle.drawFrame)
    g.DrawRoundRect(mStyle.GetColor(kFR), face, radius, mStyle.frameThickness);
}

} // namespace iplug::igraphics
