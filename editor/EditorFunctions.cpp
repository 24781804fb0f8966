/*
 * Gives the plug-in's two editor function objects their bodies: one makes the graphics context,
 * the other passes a context on to LayoutEditor. Without IPLUG_EDITOR the first returns null and
 * the second does nothing, so both still link.
 */
#include "editor/EditorFunctions.h"

#include "engine/Brindlewick.h"

#if IPLUG_EDITOR
#include "editor/ModuleInstanceHandle.h"
#include "engine/BrindlewickConfig.h"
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
  iplug::igraphics::IGraphics* graphics = iplug::igraphics::MakeGraphics(
      plugin, kBrindlewickConfig.editorWidth, kBrindlewickConfig.editorHeight, 60, 1.f);
  // On Windows, resources are loaded through this handle, so it must name the plug-in's own module
  // rather than the host's program.
  graphics->SetWinModuleHandle(ModuleInstanceHandle);
  graphics->SetSizeLimits(kBrindlewickConfig.editorMinWidth, kBrindlewickConfig.editorMaxWidth,
                          kBrindlewickConfig.editorMinHeight, kBrindlewickConfig.editorMaxHeight);
  return graphics;
}

#else // a build without the graphics layer has no editor

iplug::igraphics::IGraphics* MakeEditorGraphics(Brindlewick&) {
  return nullptr;
}

void LayoutEditor(Brindlewick&, iplug::igraphics::IGraphics*) {}

#endif
