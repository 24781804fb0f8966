#pragma once

#include "iplug/IPluginBase.h"

namespace iplug {

// What every host wrapper shares: the idle hook and the way host changes reach parameters.
class IPlugAPIBase : public IPluginBase {
public:
  explicit IPlugAPIBase(const Config& config) : IPluginBase(config) {}

  // Main thread, every 20 ms while the wrapper runs its idle timer.
  virtual void OnIdle() {}

  // Stores a host's value (plain or normalised) and announces it. An unknown index or a
  // non-finite value is ignored: nothing is stored and nothing announced.
  void SetParameterValueFromHost(int paramIdx, double value, EParamSource source);
  void SetParameterNormalizedFromHost(int paramIdx, double normalized, EParamSource source);
};

} // namespace iplug
