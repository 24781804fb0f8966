/*
 * Converts a parameter between its value in own units, its normalised position and its text. The
 * shape does the raw mapping, and the conversions around it add snapping and clamping, so a shape
 * may overshoot the range. InitCommon and Set both store through Constrain. Only the value is
 * atomic, so an Init method must finish before other threads use the parameter.
 */
#include "iplug/IParam.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace iplug {

namespace {

double Clamp01(double x) {
  return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}

// Counts the multiplications by ten that make the step whole: 0.25 becomes 2.5, then 25, giving 2
// places. The cap of 6 ends the loop for steps like 1/3.
int DecimalPlacesOf(double step) {
  int places = 0;
  while (places < 6 && std::floor(step) != step) {
    ++places;
    step *= 10.0;
  }
  return places;
}

} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const {
  return param.GetMin() + normalized * (param.GetMax() - param.GetMin());
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const {
  return (value - param.GetMin()) / (param.GetMax() - param.GetMin());
}

void IParam::ShapeExp::Init(const IParam& param) {
  double m = param.GetMin() > 0.0 ? param.GetMin() : 1e-8;
  mLogMin = std::log(m);
  mLogRatio = std::log(param.GetMax() / m);
}

double IParam::ShapeExp::NormalizedToValue(double normalized, const IParam& param) const {
  if (normalized <= 0.0)
    return param.GetMin();
  if (normalized >= 1.0)
    return param.GetMax();
  // For a range of 20 to 20000, 0.5 gives exp(ln 20 + 0.5 * ln 1000), about 632.
  return std::exp(mLogMin + normalized * mLogRatio);
}

double IParam::ShapeExp::ValueToNormalized(double value, const IParam&) const {
  // A value of 0 gives minus infinity here, which ToNormalized clamps to 0.
  return (std::log(value) - mLogMin) / mLogRatio;
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::InitCommon(EParamType type, const char* name, double defaultValue, double min, double max,
                        double step, const char* label, int flags, const char* group, const Shape& shape,
                        EParamUnit unit) {
  mType = type;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mMin = min;
  mMax = max;
  mStep = step;
  mDefault = defaultValue;
  mUnit = unit;
  mFlags = flags;
  mDisplayPrecision = DecimalPlacesOf(step);
  // The caller's shape may be a temporary default argument, so a copy is kept. Its Init reads the
  // range through the getters, and Constrain needs step, flags and limits, so those fields are set
  // first.
  mShape = shape.Clone();
  mShape->Init(*this);
  mValue.store(Constrain(defaultValue), std::memory_order_relaxed);
}

void IParam::InitDouble(const char* name, double defaultValue, double min, double max, double step,
                        const char* label, int flags, const char* group, const Shape& shape,
                        EParamUnit unit) {
  InitCommon(kTypeDouble, name, defaultValue, min, max, step, label, flags, group, shape, unit);
}

void IParam::InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                      const char* offText, const char* onText) {
  // Stepping by 1 makes Constrain store exactly 0 or 1: 0.4 becomes 0 and 0.5 becomes 1.
  InitCommon(kTypeBool, name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags | kFlagStepped, group,
             ShapeLinear(), kUnitCustom);
  mDisplayTexts.clear();
  SetDisplayText(0.0, offText);
  SetDisplayText(1.0, onText);
}

void IParam::Set(double value) {
  if (std::isfinite(value))
    mValue.store(Constrain(value), std::memory_order_relaxed);
}

void IParam::SetNormalized(double normalized) {
  // Set alone would not catch an infinity, because Constrain has already turned it into a range
  // limit by then.
  if (std::isfinite(normalized))
    Set(FromNormalized(normalized));
}

double IParam::Constrain(double value) const {
  // The grid counts from zero, not from the minimum. Clamping comes last because rounding can
  // leave the range: with step 3 and maximum 10, 11 rounds to 12 and ends at 10.
  if (GetStepped() && mStep > 0.0)
    value = std::round(value / mStep) * mStep;
  return value < mMin ? mMin : (value > mMax ? mMax : value);
}

double IParam::ToNormalized(double value) const {
  return Clamp01(mShape->ValueToNormalized(Constrain(value), *this));
}

double IParam::FromNormalized(double normalized) const {
  return Constrain(mShape->NormalizedToValue(normalized, *this));
}

void IParam::SetDisplayText(double value, const char* text) {
  mDisplayTexts.emplace_back(value, text ? text : "");
}

// The pointer refers to the stored string, so adding another display text can invalidate it.
const char* IParam::GetDisplayTextAtIdx(int idx, double* value) const {
  if (idx < 0 || idx >= NDisplayTexts())
    return nullptr;
  if (value)
    *value = mDisplayTexts[idx].first;
  return mDisplayTexts[idx].second.c_str();
}

std::string IParam::GetDisplayText(double value) const {
  for (const auto& [listed, text] : mDisplayTexts)
    if (listed == value)
      return text;
  if (!std::isfinite(value))
    return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");

  if (value == 0.0)
    value = 0.0; // a negative zero reads as zero; a small negative value keeps its sign ("-0.0")

  char buffer[64];
  std::to_chars_result result;
  if (mDisplayPrecision == 0) {
    // Halves round away from zero, so 2.5 reads "3", and -0.4 reads "0" without a sign. The
    // magnitude test keeps the cast within long long.
    double rounded = std::round(value);
    long long whole = std::fabs(rounded) < 9.0e18 ? static_cast<long long>(rounded) : 0;
    result = std::to_chars(buffer, buffer + sizeof(buffer), whole);
  } else {
    result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, mDisplayPrecision);
  }
  // A number too long for the buffer gives an empty string.
  return std::string(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

bool IParam::TryStringToValue(const char* text, double& value) const {
  if (!text)
    return false;
  for (const auto& [listed, displayText] : mDisplayTexts)
    if (displayText == text) {
      value = listed;
      return true;
    }
  if (mType == kTypeBool) {
    value = 0.0;
    return false;
  }
  const char* begin = text;
  while (*begin == ' ' || *begin == '\t')
    ++begin;
  if (*begin == '+')
    ++begin;
  double parsed = 0.0;
  // from_chars accepts neither leading blanks nor a plus sign, hence the skipping above. It stops
  // at the first character that does not fit, so "+3.5 dB" parses as 3.5.
  auto [end, ec] = std::from_chars(begin, begin + std::strlen(begin), parsed);
  if (ec != std::errc() || !std::isfinite(parsed)) {
    value = Constrain(0.0);
    return false;
  }
  value = Constrain(parsed);
  return true;
}

// Null text yields 0, and unreadable text yields 0 moved into the range, such as 20 for a minimum
// of 20.
double IParam::StringToValue(const char* text) const {
  double value = 0.0;
  TryStringToValue(text, value);
  return value;
}

} // namespace iplug
