#include "iplug/igraphics/IGraphicsCairo.h"

namespace iplug::igraphics {

// Offscreen: the context draws into its image and has no window.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale) {
  return new IGraphicsCairo(dlg, w, h, fps, scale);
}

} // namespace iplug::igraphics
