#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vst3/IEditController.h"

namespace Steinberg::Vst {

// One parameter as the controller shows it to the host: its description and the normalised
// value the host last set or the plug-in last published. Text and plain-value conversions are
// virtual so that a plug-in can put its own rules behind them.
class Parameter {
public:
  explicit Parameter(const ParameterInfo& info);
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;
  virtual ~Parameter() = default;

  const ParameterInfo& getInfo() const { return mInfo; }
  ParamID getId() const { return mInfo.id; }

  // Atomic, so that a host that reads it off the main thread still reads a whole value.
  ParamValue getNormalized() const { return mNormalized.load(std::memory_order_relaxed); }
  // Clamps to 0..1; refuses a value that is not a number.
  bool setNormalized(ParamValue normalized);

  // Defaults: a stepped parameter counts its steps, a continuous one shows its normalised value.
  virtual std::string toString(ParamValue normalized) const;
  virtual bool fromString(const std::string& text, ParamValue& normalized) const;
  virtual ParamValue toPlain(ParamValue normalized) const;
  virtual ParamValue toNormalized(ParamValue plain) const;

protected:
  ParameterInfo mInfo;

private:
  std::atomic<ParamValue> mNormalized;
};

// A stepped parameter shown as one text per step.
class StringListParameter : public Parameter {
public:
  StringListParameter(const char* title, ParamID id, std::vector<std::string> entries, int32 flags,
                      int32 defaultIndex = 0, UnitID unitId = kRootUnitId);

  std::string toString(ParamValue normalized) const override;
  bool fromString(const std::string& text, ParamValue& normalized) const override;

private:
  std::vector<std::string> mEntries;
};

// The controller's parameters in host order, looked up by index or identifier.
class ParameterContainer {
public:
  // Takes ownership; false (and the parameter dropped) when the identifier is taken.
  bool add(std::unique_ptr<Parameter> parameter);
  int32 count() const { return static_cast<int32>(mParameters.size()); }
  Parameter* at(int32 index) const;
  Parameter* find(ParamID id) const;

private:
  std::vector<std::unique_ptr<Parameter>> mParameters;
  std::unordered_map<ParamID, size_t> mIndexById;
};

} // namespace Steinberg::Vst
