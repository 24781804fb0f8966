#pragma once

#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/controls/IVectorBase.h"

namespace iplug::igraphics {

// A rotary knob bound to a parameter: a value arc swept from a1 to a2 (degrees, clockwise from
// twelve o'clock) and anchored at aAnchor, with the label above and the value below the widget.
// Dragging along the direction moves the whole range over the control's height times the
// gearing; Shift drags ten times finer; the wheel steps; a double-click restores the default.
class IVKnobControl : public IControl, public IVectorBase {
public:
  IVKnobControl(const IRECT& bounds, int paramIdx, const char* label = "",
                const IVStyle& style = DEFAULT_STYLE, bool valueIsEditable = false,
                bool valueInWidget = false, float a1 = -135.f, float a2 = 135.f, float aAnchor = -135.f,
                EDirection direction = kVertical, double gearing = 4.0, float trackSize = 2.f);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
  void OnResize() override { MakeRects(mRECT); }
  void OnAttached() override { MakeRects(mRECT); }

  // The value's angle, in degrees.
  float ValueAngle() const;
  float GetA1() const { return mA1; }
  float GetA2() const { return mA2; }
  double GetGearing() const { return mGearing; }
  EDirection GetDirection() const { return mDirection; }
  float GetTrackSize() const { return mTrackSize; }
  // The value text: the parameter's display text and unit.
  std::string ValueText() const;

private:
  float mA1, mA2, mAnchor;
  EDirection mDirection;
  double mGearing;
  float mTrackSize;
  bool mDragging = false;
  double mDragValue = 0.0;
};

} // namespace iplug::igraphics
