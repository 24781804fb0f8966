#include "editor/EditorFunctions.h"

#include "engine/Brindlewick.h"
#if IPLUG_EDITOR
#include "iplug/igraphics/IGraphics.h"
#endif

iplug::igraphics::IGraphics* EditorGraphicsFunction::operator()() const {
  return MakeEditorGraphics(*plugin);
}

void EditorLayoutFunction::operator()(iplug::igraphics::IGraphics* graphics) const {
  LayoutEditor(*plugin, graphics);
}

#if IPLUG_EDITOR
iplug::igraphics::IGraphics* MakeEditorGraphics(Brindlewick& plugin) {
  return iplug::igraphics::MakeGraphics(plugin, 800, 534, 60, 1.f);
}
#else
iplug::igraphics::IGraphics* MakeEditorGraphics(Brindlewick&) {
  return nullptr;
}
#endif

void LayoutEditor(Brindlewick&, iplug::igraphics::IGraphics*) {}
