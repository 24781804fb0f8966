#include "iplug/IPluginBase.h"

#include <cmath>

namespace iplug {

IPluginBase::IPluginBase(const Config& config) : mConfig(config) {
  mParams.reserve(config.paramCount > 0 ? config.paramCount : 0);
  for (int i = 0; i < config.paramCount; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const {
  for (const auto& param : mParams)
    chunk.PutDouble(param->Value());
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos) {
  int pos = startPos;
  for (auto& param : mParams) {
    if (pos < 0)
      break;
    double value = 0.0;
    pos = chunk.GetDouble(value, pos);
    // A value that ran short or is not a number was never stored: keep the current one.
    if (pos >= 0 && std::isfinite(value))
      param->Set(value);
  }
  OnParamReset(kPresetRecall);
  return pos;
}

void IPluginBase::OnParamReset(EParamSource source) {
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i, source);
}

} // namespace iplug
