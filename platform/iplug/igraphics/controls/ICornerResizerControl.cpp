/*
 * Keeps a small square in the lower-right corner of the context's bounds and draws its grip in one
 * of three colours. Mouse down and up set just the dragging flag and ask for a redraw; the drag
 * itself is not handled here.
 */
#include "iplug/igraphics/controls/ICornerResizerControl.h"

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

namespace {

// The corner box: size − 2 square, one unit in from the right and bottom edges.
IRECT CornerBox(const IRECT& bounds, float size) {
  return {bounds.R - size + 1.f, bounds.B - size + 1.f, bounds.R - 1.f, bounds.B - 1.f};
}

} // namespace

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
    : IControl(CornerBox(graphicsBounds, size)), mSize(size), mColor(color), mMouseOverColor(mouseOverColor),
      mDragColor(dragColor) {}

void ICornerResizerControl::Draw(IGraphics& g) {
  // Dragging wins over hovering, so the drag colour stays while the button is down.
  const IColor& c = mDragging ? mDragColor : GetMouseIsOver() ? mMouseOverColor : mColor;
  const IRECT& r = mRECT;
  // Three diagonal grip lines towards the corner.
  for (int i = 1; i <= 3; ++i) {
    // For a box 18 wide the lines start 4.5, 9 and 13.5 in from the right edge.
    const float d = r.W() * i / 4.f;
    g.DrawLine(c, r.R - d, r.B - 1.f, r.R - 1.f, r.B - d, 1.5f);
  }
}

void ICornerResizerControl::OnMouseDown(float, float, const IMouseMod&) {
  mDragging = true;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&) {
  mDragging = false;
  SetDirty(false);
}

// Placed anew from the context's bounds and the stored size, not from the old rectangle.
void ICornerResizerControl::OnResize() {
  if (GetUI())
    SetRECT(CornerBox(GetUI()->GetBounds(), mSize));
}

} // namespace iplug::igraphics
