#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EditorRunLoop.h"
#include "LoadedPlugin.h"

namespace plughost {

// How the host offers its main loop to an editor.
struct EditorHostOptions {
  double scale = 1.0;           // the display scale told to the editor
  bool withholdTimers = false;  // CLAP: no clap.timer-support
  bool withholdFds = false;     // CLAP: no clap.posix-fd-support
  bool withholdRunLoop = false; // VST3: a frame without IRunLoop
};

// A plug-in's editor as a host drives it, in the interface's own order of calls. Main
// thread. The plug-in asks for sizes through the resize handler, which answers yes or no.
class PluginEditor {
public:
  using ResizeHandler = std::function<bool(int width, int height)>;
  virtual ~PluginEditor() = default;

  // Embeds the editor in the host's window `parent` (HostWindow::Parent); false, with the
  // reason, when it refuses.
  virtual bool Open(void* parent, std::string& error) = 0;
  // Hides and destroys (CLAP), removes and releases the view (VST3). Nothing when closed.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The size the editor reports, in pixels.
  virtual bool Size(int& width, int& height) = 0;
  // Every pass of the loop: what the plug-in asked to have run on the main thread.
  virtual void Idle() {}
  // What the plug-in asked for, in order, granted or not.
  virtual std::vector<std::pair<int, int>> ResizeRequests() const = 0;
};

// The editor of a CLAP or VST3 plug-in; null, with the reason, when it has none.
// The CLAP host's timers and descriptors must have been given the loop before the plug-in
// was created (PrepareClapHost).
std::unique_ptr<PluginEditor> MakePluginEditor(LoadedPlugin& plugin, EditorRunLoop& loop,
                                               const EditorHostOptions& options,
                                               PluginEditor::ResizeHandler onResize, std::string& error);

class ClapHost;
void PrepareClapHost(ClapHost& host, EditorRunLoop& loop, const EditorHostOptions& options);

} // namespace plughost
