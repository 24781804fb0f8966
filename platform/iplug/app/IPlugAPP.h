#pragma once

#include <cstdint>

#include "iplug/IPlugAPIBase.h"
#include "iplug/IPlugProcessor.h"
#include "iplug/igraphics/HostedEditor.h"

namespace iplug {

// The standalone program's shell as the plug-in sees it. The shell owns the audio device
// and the window; everything but processing happens on its window thread.
class IPlugAPPHost {
public:
  virtual ~IPlugAPPHost() = default;
  // The editor's corner handle asks for a window of width × height pixels; true when the
  // shell made room for it.
  virtual bool ResizeEditorWindow(int /*width*/, int /*height*/) { return false; }
};

struct PluginCreationInfo {
  IPlugAPPHost* host = nullptr;
};

// Wrapper for the standalone program: the shell drives the plug-in through these calls.
class IPlugAPP : public IPlugAPIBase, public IPlugProcessor {
public:
  IPlugAPP(const PluginCreationInfo& info, const Config& config);

  IPlugAPPHost* GetAppHost() const { return mHost; }

  // Window thread, with no stream running. The first start announces every parameter; each
  // start then sets the stream's rate and block size and resets the processor.
  void AppStartStream(double sampleRate, int maxBlockSize);
  // Audio callback thread.
  void AppProcess(const double* const* inputs, int nInputs, double* const* outputs, int nOutputs,
                  int nFrames) {
    ProcessBuffers(inputs, nInputs, outputs, nOutputs, nFrames);
  }
  // Window thread.
  void AppIdle() { OnMainThreadIdle(); }
  void AppSetParameter(int paramIdx, double value) { SetParameterValueFromHost(paramIdx, value, kUI); }

  // Window thread: the editor in a window of the shell's, held as a host holds it, and the
  // shell's main loop serving it (EditorEventFd, AppEditorEvents, AppEditorFrame).
  bool AppOpenEditor(unsigned long parentWindow) {
    return mEditor.Open(reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow)));
  }
  // The same for a window handle that does not fit an integer of the X11 kind (an HWND, whose
  // editor window draws its frames from a timer of its own: AppEditorFrame is then not needed).
  bool AppOpenEditorIn(void* parentWindow) { return mEditor.Open(parentWindow); }
  void AppCloseEditor() { mEditor.Close(); }
  const igraphics::HostedEditor& Editor() const { return mEditor; }
  void AppEditorEvents() { mEditor.OnEvents(); }
  void AppEditorFrame() { mEditor.OnFrame(); }

  void EditorResizeFromUI(int width, int height, float drawScale) override;

private:
  IPlugAPPHost* const mHost;
  bool mAnnounced = false;
  igraphics::HostedEditor mEditor{*this, GetConfig()}; // window thread
};

} // namespace iplug
