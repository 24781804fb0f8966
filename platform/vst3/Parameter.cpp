/*
 * Holds the controller's parameters and converts their values between normalised, plain and text
 * form. A stepped parameter splits 0..1 into equal bands, one per value, while a continuous one
 * uses the normalised value as its plain value. The text functions go through the virtual
 * conversions, so an override of those also changes what is shown and parsed. The container keeps
 * the order of adding for index access and a map from identifier to index for lookup.
 */
#include "vst3/Parameter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vst3/UString.h"

namespace Steinberg::Vst {

namespace {

// NaN fails both comparisons and comes back unchanged, which is why setNormalized and toPlain deal
// with it before they call this.
double Clamp01(double x) {
  return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}

ParameterInfo MakeInfo(const char* title, ParamID id, int32 stepCount, ParamValue defaultNormalized,
                       int32 flags, UnitID unitId) {
  // Zero-initialised, so units stays an empty text.
  ParameterInfo info{};
  info.id = id;
  Utf8ToString128(title, info.title);
  Utf8ToString128(title, info.shortTitle);
  info.stepCount = stepCount;
  info.defaultNormalizedValue = defaultNormalized;
  info.unitId = unitId;
  info.flags = flags;
  return info;
}

} // namespace

Parameter::Parameter(const ParameterInfo& info)
    : mInfo(info), mNormalized(Clamp01(info.defaultNormalizedValue)) {}

bool Parameter::setNormalized(ParamValue normalized) {
  if (std::isnan(normalized))
    return false;
  // Relaxed order is enough because the value stands alone and announces no other data.
  mNormalized.store(Clamp01(normalized), std::memory_order_relaxed);
  return true;
}

std::string Parameter::toString(ParamValue normalized) const {
  char text[64];
  if (mInfo.stepCount > 0)
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(toPlain(normalized)));
  else
    std::snprintf(text, sizeof(text), "%.4f", Clamp01(std::isnan(normalized) ? 0.0 : normalized));
  return text;
}

bool Parameter::fromString(const std::string& text, ParamValue& normalized) const {
  char* end = nullptr;
  double plain = std::strtod(text.c_str(), &end);
  // Text without a leading number fails, as do infinities and NaN, and normalized stays untouched.
  // Characters after the number are ignored: "3 x" reads as 3.
  if (end == text.c_str() || !std::isfinite(plain))
    return false;
  normalized = toNormalized(plain);
  return true;
}

ParamValue Parameter::toPlain(ParamValue normalized) const {
  normalized = Clamp01(std::isnan(normalized) ? 0.0 : normalized);
  if (mInfo.stepCount <= 0)
    return normalized;
  // With stepCount 3 there are four bands: 0.5 gives floor(0.5 * 4) = 2. At 1.0 the product is 4,
  // one past the last value, and fmin brings it back to 3.
  return std::fmin(static_cast<double>(mInfo.stepCount), std::floor(normalized * (mInfo.stepCount + 1)));
}

ParamValue Parameter::toNormalized(ParamValue plain) const {
  if (std::isnan(plain))
    return 0.0;
  if (mInfo.stepCount <= 0)
    return Clamp01(plain);
  // Divides by the step count, not the number of values, so that the last value maps to 1.0. With
  // stepCount 3, plain 2 becomes 0.667, and toPlain turns that back into floor(2.667) = 2.
  return Clamp01(plain / mInfo.stepCount);
}

// Three entries give stepCount 2, and defaultIndex 1 gives 1 / 2 = 0.5. The size check avoids
// dividing by zero for a single entry. The base is built before mEntries, so the sizes are read
// before the vector is moved away.
StringListParameter::StringListParameter(const char* title, ParamID id, std::vector<std::string> entries,
                                         int32 flags, int32 defaultIndex, UnitID unitId)
    : Parameter(MakeInfo(title, id, entries.empty() ? 0 : static_cast<int32>(entries.size()) - 1,
                         entries.size() > 1 ? static_cast<double>(defaultIndex) / (entries.size() - 1) : 0.0,
                         flags | ParameterInfo::kIsList, unitId)),
      mEntries(std::move(entries)) {}

std::string StringListParameter::toString(ParamValue normalized) const {
  auto index = static_cast<size_t>(toPlain(normalized));
  return index < mEntries.size() ? mEntries[index] : std::string();
}

bool StringListParameter::fromString(const std::string& text, ParamValue& normalized) const {
  for (size_t i = 0; i < mEntries.size(); ++i) {
    // The match is exact, including case; of equal entries the first wins.
    if (mEntries[i] == text) {
      normalized = toNormalized(static_cast<double>(i));
      return true;
    }
  }
  return false;
}

bool ParameterContainer::add(std::unique_ptr<Parameter> parameter) {
  if (!parameter || mIndexById.count(parameter->getId()))
    return false;
  // The size before the push is the index the parameter is about to take. Parameters are never
  // removed or reordered, so stored indexes stay valid.
  mIndexById.emplace(parameter->getId(), mParameters.size());
  mParameters.push_back(std::move(parameter));
  return true;
}

Parameter* ParameterContainer::at(int32 index) const {
  if (index < 0 || index >= count())
    return nullptr;
  return mParameters[static_cast<size_t>(index)].get();
}

Parameter* ParameterContainer::find(ParamID id) const {
  auto it = mIndexById.find(id);
  return it == mIndexById.end() ? nullptr : mParameters[it->second].get();
}

} // namespace Steinberg::Vst
