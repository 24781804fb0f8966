#pragma once

#include "iplug/IPlugAPIBase.h"
#include "iplug/IPlugProcessor.h"

namespace iplug {

// The standalone program's shell as the plug-in sees it. The shell owns the audio device
// and the window; everything but processing happens on its window thread.
class IPlugAPPHost {
public:
  virtual ~IPlugAPPHost() = default;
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

private:
  IPlugAPPHost* const mHost;
  bool mAnnounced = false;
};

} // namespace iplug
