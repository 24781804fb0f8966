/*
 * Presents a framework parameter to the VST3 controller. MakeInfo copies the name, label, step
 * count and default once, at construction, while the text and scale conversions ask mParam on each
 * call. That reference is not owned, so the framework parameter must outlive this object.
 */
#include "iplug/vst3/IPlugVST3Parameter.h"

#include <cmath>

#include "vst3/UString.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Continuous parameters are continuous for the host too; everything else (on/off and the
// untyped reserved ones) has as many steps as its range holds.
int32 StepCount(const IParam& param) {
  if (param.Type() == IParam::kTypeDouble && !param.GetStepped())
    return 0;
  // Rounding guards against inexact division: a range of 0.3 with a step of 0.1 divides to just
  // under 3, which the cast alone would cut to 2.
  double steps = param.GetStep() > 0.0 ? std::round(param.GetRange() / param.GetStep()) : 1.0;
  // A count of 0 would mean continuous, so a zero range gives 1, as do NaN and counts of a million
  // or more.
  return steps >= 1.0 && steps < 1.0e6 ? static_cast<int32>(steps) : 1;
}

ParameterInfo MakeInfo(const IParam& param, int paramIdx) {
  ParameterInfo info{};
  info.id = static_cast<ParamID>(paramIdx);
  Utf8ToString128(param.GetName(), info.title);
  Utf8ToString128(param.GetName(), info.shortTitle);
  Utf8ToString128(param.GetLabel(), info.units);
  info.stepCount = StepCount(param);
  info.defaultNormalizedValue = param.GetDefault(true);
  info.unitId = kRootUnitId;
  info.flags = ParameterInfo::kCanAutomate;
  return info;
}

} // namespace

IPlugVST3Parameter::IPlugVST3Parameter(const IParam& param, int paramIdx)
    : Parameter(MakeInfo(param, paramIdx)), mParam(param) {}

std::string IPlugVST3Parameter::toString(ParamValue normalized) const {
  return mParam.GetDisplayText(toPlain(normalized));
}

bool IPlugVST3Parameter::fromString(const std::string& text, ParamValue& normalized) const {
  double value = 0.0;
  if (!mParam.TryStringToValue(text.c_str(), value))
    return false;
  normalized = mParam.ToNormalized(value);
  return true;
}

ParamValue IPlugVST3Parameter::toPlain(ParamValue normalized) const {
  return mParam.FromNormalized(std::isnan(normalized) ? 0.0 : normalized);
}

ParamValue IPlugVST3Parameter::toNormalized(ParamValue plain) const {
  return std::isnan(plain) ? 0.0 : mParam.ToNormalized(plain);
}

// The order of the texts matters: SetControllerBypass shows bypass as 1.0, which has to be the
// "on" entry.
IPlugVST3BypassParameter::IPlugVST3BypassParameter()
    : StringListParameter("Bypass", kId, {"off", "on"},
                          ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass) {}

} // namespace iplug
