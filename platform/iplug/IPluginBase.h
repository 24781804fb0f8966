#pragma once

#include <memory>
#include <vector>

#include "iplug/IByteChunk.h"
#include "iplug/IParam.h"
#include "iplug/IPlugConfig.h"
#include "iplug/igraphics/IGEditorDelegate.h"

namespace iplug {

// Owns the configuration and the parameters, and turns parameter values into state and back.
class IPluginBase : public igraphics::IGEditorDelegate {
public:
  explicit IPluginBase(const Config& config);

  const Config& GetConfig() const { return mConfig; }
  int NParams() const override { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) override { return ValidParam(paramIdx) ? mParams[paramIdx].get() : nullptr; }
  const IParam* GetParam(int paramIdx) const override {
    return ValidParam(paramIdx) ? mParams[paramIdx].get() : nullptr;
  }

  // Appends every parameter value, index order, 8 bytes little-endian each.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads values from startPos, then announces every parameter as a recall. Returns the
  // position after the values, or -1 when the data ran short or startPos was negative.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  // The reset notice: announces every parameter, index order, without changing a value.
  void OnParamReset(EParamSource source);

private:
  bool ValidParam(int paramIdx) const { return paramIdx >= 0 && paramIdx < static_cast<int>(mParams.size()); }

  const Config mConfig;
  std::vector<std::unique_ptr<IParam>> mParams;
};

} // namespace iplug
