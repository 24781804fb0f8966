#pragma once

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

// What a window layer's event records tell the context of the pointer, the same on every window
// system: the buttons and modifiers of a record, and drags measured from the last place seen.
// Event is a record with button (Event::kLeft, Event::kRight), leftHeld, rightHeld, shift,
// control and alt. Main thread.
class WindowPointer {
public:
  template <typename Event> static IMouseMod ModOf(const Event& e) {
    IMouseMod mod;
    mod.L = e.button == Event::kLeft || e.leftHeld;
    mod.R = e.button == Event::kRight || e.rightHeld;
    mod.S = e.shift;
    mod.C = e.control;
    mod.A = e.alt;
    return mod;
  }

  template <typename Event> void Down(IGraphics& g, float x, float y, const Event& e) {
    if (e.doubleClick)
      g.OnMouseDblClick(x, y, ModOf(e));
    else
      g.OnMouseDown(x, y, ModOf(e));
    mLastX = x;
    mLastY = y;
  }

  // A drag while a button is held, a hover otherwise.
  template <typename Event> void Move(IGraphics& g, float x, float y, const Event& e) {
    if (e.leftHeld || e.rightHeld)
      g.OnMouseDrag(x, y, x - mLastX, y - mLastY, ModOf(e));
    else
      g.OnMouseOver(x, y, ModOf(e));
    mLastX = x;
    mLastY = y;
  }

  float LastX() const { return mLastX; }
  float LastY() const { return mLastY; }

private:
  float mLastX = 0.f;
  float mLastY = 0.f;
};

} // namespace iplug::igraphics
