/*
 * Builds the standalone wrapper and prepares it for each stream; OnReset comes last so it can read
 * the new rate and block size.
 */
#include "iplug/app/IPlugAPP.h"

namespace iplug {

IPlugAPP::IPlugAPP(const PluginCreationInfo& info, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config), mHost(info.host) {}

void IPlugAPP::AppStartStream(double sampleRate, int maxBlockSize) {
  if (!mAnnounced) {
    mAnnounced = true;
    OnParamReset(kReset);
  }
  SetSampleRate(sampleRate);
  SetBlockSize(maxBlockSize);
  OnReset();
}

} // namespace iplug
