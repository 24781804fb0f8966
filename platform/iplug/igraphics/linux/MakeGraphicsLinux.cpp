#include "iplug/igraphics/linux/IGraphicsLinux.h"

namespace iplug::igraphics {

// The context draws into its image, and into a host's window once it is given one.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale) {
  return new IGraphicsLinux(dlg, w, h, fps, scale);
}

} // namespace iplug::igraphics
