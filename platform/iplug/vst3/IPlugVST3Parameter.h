#pragma once

#include "iplug/IParam.h"
#include "vst3/Parameter.h"

namespace iplug {

// A framework parameter as the VST3 controller shows it: identifier = index, the parameter's
// name and label, its shape for the normalised scale and its own display texts. The value the
// controller shows is its own; the framework parameter's value is not touched here.
class IPlugVST3Parameter : public Steinberg::Vst::Parameter {
public:
  IPlugVST3Parameter(const IParam& param, int paramIdx);

  std::string toString(Steinberg::Vst::ParamValue normalized) const override;
  bool fromString(const std::string& text, Steinberg::Vst::ParamValue& normalized) const override;
  Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue normalized) const override;
  Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plain) const override;

private:
  const IParam& mParam;
};

// The framework's own bypass parameter, which hosts use to bypass the plug-in as a whole. It is
// not one of the plug-in's parameters.
class IPlugVST3BypassParameter : public Steinberg::Vst::StringListParameter {
public:
  static constexpr Steinberg::Vst::ParamID kId = 65536;
  IPlugVST3BypassParameter();
};

} // namespace iplug
