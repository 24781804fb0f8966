/*
 * Drives a plug-in's editor through CLAP's or VST3's own calls behind one interface.
 * MakePluginEditor picks the implementation from the plug-in's type; Open then creates the editor
 * and embeds it in the host's window, and Close undoes that in the order the interface needs. Size
 * requests travel the other way, from the plug-in through the CLAP host or the VST3 frame to the
 * resize handler. Both editors refer to the plug-in without owning it, so it must outlive them.
 */
#include "PluginEditor.h"

#include <cmath>
#include <cstdint>

#include "ClapPlugin.h"
#include "HostWindow.h"
#include "Vst3EditorFrame.h"
#include "Vst3Plugin.h"
#include "clap/ext/gui.h"

namespace plughost {

using namespace Steinberg;

namespace {

class ClapPluginEditor final : public PluginEditor {
public:
  ClapPluginEditor(ClapPlugin& plugin, const clap_plugin_gui_t* gui, const EditorHostOptions& options,
                   ResizeHandler onResize)
      : mPlugin(plugin), mGui(gui), mOptions(options) {
    // The handler is copied into the host's callback. Without one, a request is answered with no.
    plugin.Host().SetResizeHandler([onResize](uint32_t w, uint32_t h) {
      return onResize && onResize(static_cast<int>(w), static_cast<int>(h));
    });
  }
  // The callback stays in place while the editor closes, then is removed so that the host, which
  // belongs to the plug-in, does not keep it beyond this editor.
  ~ClapPluginEditor() override {
    Close();
    mPlugin.Host().SetResizeHandler(nullptr);
  }

  bool Open(void* parent, std::string& error) override {
    const clap_plugin_t* p = mPlugin.Raw();
    const char* api = HostWindow::ClapWindowApi();
    // A second Open starts over, since create must be matched by destroy before the next create.
    if (mCreated)
      Close();
    // The false asks for an embedded editor, not a floating one.
    if (!mGui->is_api_supported(p, api, false) || !mGui->create(p, api, false)) {
      error = std::string("the plug-in has no embedded ") + api + " editor";
      return false;
    }
    // From here on destroy is owed, even if embedding fails; Close goes by this flag.
    mCreated = true;
    mGui->set_scale(p, mOptions.scale); // may be declined
    uint32_t w = 0, h = 0;
    mGui->can_resize(p);
    mGui->get_size(p, &w, &h);
    const clap_window_t window = HostWindow::ClapWindow(parent);
    if (!mGui->set_parent(p, &window) || !mGui->show(p)) {
      error = "the plug-in's editor refused its parent window";
      Close();
      return false;
    }
    return true;
  }

  void Close() override {
    if (!mCreated)
      return;
    mGui->hide(mPlugin.Raw());
    mGui->destroy(mPlugin.Raw());
    mCreated = false;
  }

  bool IsOpen() const override { return mCreated; }

  bool Size(int& width, int& height) override {
    uint32_t w = 0, h = 0;
    if (!mCreated || !mGui->get_size(mPlugin.Raw(), &w, &h))
      return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }

  // Main-thread callbacks are the plug-in's, not the editor's alone, so the pass is handed on. The
  // VST3 editor keeps the empty default.
  void Idle() override { mPlugin.Idle(); }

  std::vector<std::pair<int, int>> ResizeRequests() const override {
    std::vector<std::pair<int, int>> requests;
    for (auto [w, h] : mPlugin.Host().ResizeRequests())
      requests.emplace_back(static_cast<int>(w), static_cast<int>(h));
    return requests;
  }

private:
  ClapPlugin& mPlugin;
  const clap_plugin_gui_t* mGui;
  EditorHostOptions mOptions;
  bool mCreated = false;
};

class Vst3PluginEditor final : public PluginEditor {
public:
  Vst3PluginEditor(Vst3Plugin& plugin, EditorRunLoop& loop, const EditorHostOptions& options,
                   ResizeHandler onResize)
      : mPlugin(plugin), mFrame(loop), mOptions(options) {
    // Set before any view exists, so a view sees the frame with or without its run loop from the
    // start.
    mFrame.WithholdRunLoop(options.withholdRunLoop);
    mFrame.SetResizeHandler(std::move(onResize));
  }
  ~Vst3PluginEditor() override { Close(); }

  bool Open(void* parent, std::string& error) override {
    Close();
    mView = Vst3Ptr<IPlugView>(mPlugin.Controller()->createView("editor"));
    if (!mView) {
      error = "the plug-in gives no editor view";
      return false;
    }
    // Asked before the frame is set, so a refusal needs no more than letting the view go.
    if (mView->isPlatformTypeSupported(HostWindow::Vst3PlatformType()) != kResultTrue) {
      error = std::string("the plug-in's view does not embed in ") + HostWindow::Vst3PlatformType();
      mView.reset();
      return false;
    }
    // The frame comes before attached(), because a view may ask for a resize or for the run loop
    // while it attaches.
    mView->setFrame(&mFrame);
    // Content scaling is an optional interface; a view that lacks it is attached without being
    // told the scale.
    if (auto scale = Vst3Ptr<IPlugViewContentScaleSupport>::Query(mView.get()))
      scale->setContentScaleFactor(static_cast<float>(mOptions.scale));
    if (mView->attached(parent, HostWindow::Vst3PlatformType()) != kResultTrue) {
      error = "the plug-in's view refused its parent window";
      // The view was never attached, so removed() is not called, but the frame is still withdrawn
      // before the view is let go.
      mView->setFrame(nullptr);
      mView.reset();
      return false;
    }
    mAttached = true;
    return true;
  }

  void Close() override {
    if (!mView)
      return;
    // The order of the interface's example host: the frame goes before removed().
    mView->setFrame(nullptr);
    // removed() answers a successful attached() and nothing else.
    if (mAttached)
      mView->removed();
    mAttached = false;
    mView.reset();
  }

  bool IsOpen() const override { return mAttached; }

  bool Size(int& width, int& height) override {
    ViewRect rect{};
    if (!mView || mView->getSize(&rect) != kResultTrue)
      return false;
    width = rect.getWidth();
    height = rect.getHeight();
    return true;
  }

  std::vector<std::pair<int, int>> ResizeRequests() const override {
    std::vector<std::pair<int, int>> requests;
    // The requested rectangles are reduced to their sizes; a rectangle from (10, 10) to (410, 310)
    // counts as 400 × 300.
    for (const ViewRect& r : mFrame.ResizeRequests())
      requests.emplace_back(r.getWidth(), r.getHeight());
    return requests;
  }

  size_t RunLoopRegistrations() const { return mFrame.Registrations(); }

private:
  Vst3Plugin& mPlugin;
  Vst3EditorFrame mFrame; // outlives the view it was handed to
  EditorHostOptions mOptions;
  Vst3Ptr<IPlugView> mView;
  bool mAttached = false;
};

} // namespace

void PrepareClapHost(ClapHost& host, EditorRunLoop& loop, const EditorHostOptions& options) {
  host.SetRunLoop(&loop);
  host.WithholdTimerSupport(options.withholdTimers);
  host.WithholdFdSupport(options.withholdFds);
}

std::unique_ptr<PluginEditor> MakePluginEditor(LoadedPlugin& plugin, EditorRunLoop& loop,
                                               const EditorHostOptions& options,
                                               PluginEditor::ResizeHandler onResize, std::string& error) {
  if (auto* clap = dynamic_cast<ClapPlugin*>(&plugin)) {
    // The extension table belongs to the plug-in and is used for as long as the editor lives.
    auto* gui = static_cast<const clap_plugin_gui_t*>(clap->Raw()->get_extension(clap->Raw(), CLAP_EXT_GUI));
    if (!gui) {
      error = "the plug-in answers no clap.gui";
      return nullptr;
    }
    return std::make_unique<ClapPluginEditor>(*clap, gui, options, std::move(onResize));
  }
  if (auto* vst3 = dynamic_cast<Vst3Plugin*>(&plugin)) {
    // Open calls createView on the controller without testing it, so a missing one has to be
    // caught here.
    if (!vst3->Controller()) {
      error = "the plug-in has no edit controller";
      return nullptr;
    }
    return std::make_unique<Vst3PluginEditor>(*vst3, loop, options, std::move(onResize));
  }
  error = "no editor for this plug-in format";
  return nullptr;
}

} // namespace plughost
