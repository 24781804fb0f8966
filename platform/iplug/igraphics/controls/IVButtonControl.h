#pragma once

#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/controls/IVectorBase.h"

namespace iplug::igraphics {

enum class EVShape { Rectangle, Ellipse };

// A push button: a press sets its value to 1 and runs its action (by default the splash);
// the value returns to 0 when the animation the action started ends.
class IVButtonControl : public IControl, public IVectorBase {
public:
  IVButtonControl(const IRECT& bounds, IActionFunction actionFunc = SplashClickActionFunc,
                  const char* label = "", const IVStyle& style = DEFAULT_STYLE, bool labelInButton = true,
                  bool valueInButton = true, EVShape shape = EVShape::Rectangle);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnEndAnimation() override;
  void OnResize() override { MakeRects(mRECT); }
  EVShape GetShape() const { return mShape; }

protected:
  void DrawFace(IGraphics& g, bool pressed, bool on);

  EVShape mShape;
};

// A button that switches its parameter between 0 and 1, showing the off or the on text.
class IVToggleControl : public IVButtonControl {
public:
  IVToggleControl(const IRECT& bounds, int paramIdx, const char* label = "",
                  const IVStyle& style = DEFAULT_STYLE, const char* offText = "OFF",
                  const char* onText = "ON");

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnEndAnimation() override { IControl::OnEndAnimation(); }

private:
  std::string mOffText, mOnText;
};

} // namespace iplug::igraphics
