/*
 * Fills the bounds first, so that the optional black frame stays visible on top.
 */
#include "iplug/igraphics/controls/IPanelControl.h"

#include "iplug/igraphics/IGraphics.h"

namespace iplug::igraphics {

void IPanelControl::Draw(IGraphics& g) {
  g.FillRect(mColor, mRECT);
  if (mDrawFrame)
    g.DrawRect(COLOR_BLACK, mRECT);
}

} // namespace iplug::igraphics
