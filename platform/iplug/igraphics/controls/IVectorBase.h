#pragma once

#include <string>

#include "iplug/igraphics/IVStyle.h"

namespace iplug::igraphics {

class IGraphics;

// What the vector controls share: a style, a label and a value text, the split of the bounds
// into label, widget and value areas, the pressable shape and the splash.
class IVectorBase {
public:
  IVectorBase(const IVStyle& style, bool labelInWidget = false, bool valueInWidget = false)
      : mStyle(style), mLabelInWidget(labelInWidget), mValueInWidget(valueInWidget) {}
  virtual ~IVectorBase() = default;

  const IVStyle& GetStyle() const { return mStyle; }
  void SetLabelStr(const char* s) { mLabelStr = s ? s : ""; }
  void SetValueStr(const char* s) { mValueStr = s ? s : ""; }
  const std::string& GetLabelStr() const { return mLabelStr; }
  const std::string& GetValueStr() const { return mValueStr; }

  // The splash: centred where the press went down, growing with progress 0..1.
  void SetSplashPoint(float x, float y) {
    mSplashX = x;
    mSplashY = y;
  }
  void SetSplashRadius(float progress) { mSplashProgress = progress; }
  float GetSplashProgress() const { return mSplashProgress; }

protected:
  // Splits bounds into label (top), value (bottom) and widget (between) areas; text shown
  // inside the widget takes no area of its own.
  void MakeRects(const IRECT& bounds);
  void DrawSplash(IGraphics& g, const IRECT& within, bool animating) const;
  void DrawLabel(IGraphics& g) const;
  void DrawValue(IGraphics& g) const;
  // A button face: shadow, body, emboss and frame, in the style's colours.
  void DrawPressableRect(IGraphics& g, const IRECT& r, bool pressed, bool mouseOver, bool on = false) const;

  IVStyle mStyle;
  std::string mLabelStr;
  std::string mValueStr;
  bool mLabelInWidget;
  bool mValueInWidget;
  IRECT mLabelBounds, mWidgetBounds, mValueBounds;
  float mSplashX = 0.f, mSplashY = 0.f, mSplashProgress = 0.f;
};

} // namespace iplug::igraphics
