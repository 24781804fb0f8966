#pragma once

namespace iplug::igraphics {
class IGraphics;
}
class Brindlewick;

// The two function objects the plug-in installs in its editor delegate. Each holds the plug-in
// it belongs to and nothing else.
struct EditorGraphicsFunction {
  Brindlewick* plugin;
  iplug::igraphics::IGraphics* operator()() const;
};

struct EditorLayoutFunction {
  Brindlewick* plugin;
  void operator()(iplug::igraphics::IGraphics* graphics) const;
};

// Makes the editor's graphics context; null when this build has no graphics layer.
iplug::igraphics::IGraphics* MakeEditorGraphics(Brindlewick& plugin);
// Fills a graphics context with the editor's controls.
void LayoutEditor(Brindlewick& plugin, iplug::igraphics::IGraphics* graphics);
