#include "editor/EditorFunctions.h"

#include "engine/Brindlewick.h"

iplug::igraphics::IGraphics* EditorGraphicsFunction::operator()() const {
  return MakeEditorGraphics(*plugin);
}

void EditorLayoutFunction::operator()(iplug::igraphics::IGraphics* graphics) const {
  LayoutEditor(*plugin, graphics);
}

// The framework in this build has no graphics layer, so there is no context to make or fill.
iplug::igraphics::IGraphics* MakeEditorGraphics(Brindlewick&) {
  return nullptr;
}

void LayoutEditor(Brindlewick&, iplug::igraphics::IGraphics*) {}
