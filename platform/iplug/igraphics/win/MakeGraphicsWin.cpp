#include "iplug/igraphics/win/IGraphicsWin.h"

namespace iplug::igraphics {

// The context draws into its image, and into a host's window once it is given one.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale) {
  return new IGraphicsWin(dlg, w, h, fps, scale);
}

} // namespace iplug::igraphics
