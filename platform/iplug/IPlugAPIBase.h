#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "iplug/IPluginBase.h"

namespace iplug {

// What every host wrapper shares: the idle hook and the way host changes reach parameters.
class IPlugAPIBase : public IPluginBase {
public:
  explicit IPlugAPIBase(const Config& config);

  // Main thread, every 20 ms while the wrapper runs its idle timer.
  virtual void OnIdle() {}

  // Main thread: the wrapper's idle call. The editor's controls take the values hosts set since
  // the last call, then the plug-in's idle hook runs.
  void OnMainThreadIdle();

  // Stores a host's value (plain or normalised) and announces it. An unknown index or a
  // non-finite value is ignored: nothing is stored and nothing announced. Any thread.
  void SetParameterValueFromHost(int paramIdx, double value, EParamSource source);
  void SetParameterNormalizedFromHost(int paramIdx, double normalized, EParamSource source);

protected:
  // Any thread, wait-free: the editor shows the parameter's value at the next idle call.
  void MarkHostChange(int paramIdx);

private:
  int mChangeWords;
  // One bit per parameter: set by the thread that delivers a host change, taken at idle.
  std::unique_ptr<std::atomic<uint64_t>[]> mHostChanges;
};

} // namespace iplug
