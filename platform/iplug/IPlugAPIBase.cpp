/*
 * Passes plain and normalised host values through one guard and announces those it stores.
 */
#include "iplug/IPlugAPIBase.h"

#include <cmath>

namespace iplug {

void IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double value, EParamSource source) {
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(value))
    return;
  param->Set(value);
  // Comes after the store, so a hook reading the parameter back finds the new value.
  OnParamChange(paramIdx, source);
}

void IPlugAPIBase::SetParameterNormalizedFromHost(int paramIdx, double normalized, EParamSource source) {
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(normalized))
    return;
  param->SetNormalized(normalized);
  OnParamChange(paramIdx, source);
}

} // namespace iplug
