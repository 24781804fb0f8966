#pragma once

#include <functional>

#include "iplug/IEditorDelegate.h"

namespace iplug::igraphics {

class IGraphics;

// Editor delegate that builds its editor from two function objects: one makes the graphics
// context, the other lays out its controls. Both are owned here; the layout function is
// declared last so that it is destroyed first.
class IGEditorDelegate : public IEditorDelegate {
public:
  std::function<IGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

  // This build has no graphics layer to open an editor window with.
  bool HasEditor() const { return false; }
};

} // namespace iplug::igraphics
