#include "engine/Parameters.h"

#include "iplug/IPluginBase.h"

using iplug::IParam;

namespace {

struct ContinuousRow {
  int index;
  const char* name;
  // Rows are filled by position, default first and then minimum, maximum and step, all in the unit
  // of the label. Swapping two of them would still compile.
  double defaultValue, min, max, step;
  const char* label;
  IParam::EParamUnit unit;
};

// Initialisation order matters only in that it is fixed; the exponential shape is the one
// exception to the table and is set up on its own.
constexpr ContinuousRow kSideAndMixParams[] = {
    {kPressureL, "Pressure", 0, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kSpeedL, "Speed", 25, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kMewinessL, "Mewiness", 100, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kPawClawL, "PawClaw", 50, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kMakeupL, "Makeup Gain", 0, 0, 12, 0.1, "dB", IParam::kUnitDB},
    {kGRLimitL, "GRLimit", 0, 0, 21, 0.1, "dB", IParam::kUnitDB},
    {kPressureR, "Pressure", 0, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kSpeedR, "Speed", 25, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kMewinessR, "Mewiness", 100, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kPawClawR, "PawClaw", 50, 0, 100, 1, "%", IParam::kUnitPercentage},
    {kMakeupR, "Makeup Gain", 0, 0, 12, 0.1, "dB", IParam::kUnitDB},
    {kGRLimitR, "GRLimit", 0, 0, 21, 0.1, "dB", IParam::kUnitDB},
    {kDryWet, "DryWet", 100, 0, 100, 1, "%", IParam::kUnitPercentage},
};

struct SwitchRow {
  int index;
  const char* name; // for hosts' lists; the editor's toggles carry captions of their own
  bool defaultOn;
};

constexpr SwitchRow kSwitchesBeforeFilter[] = {
    {kMidSide, "Mid/Side", false},
    {kSideBypassL, "Left/Mid Bypass", false}, // "on" takes the side out, so the lane says so
    {kSideBypassR, "Right/Side Bypass", false},
    {kExtSidechain, "Ext. SC", false},
};

constexpr SwitchRow kSwitchesAfterFilter[] = {
    {kLink, "Link", false},
    {kBypass, "Bypass", false},
    {kSoftClip, "Soft Clip", true},
};

// Reserved slots keep the framework's properties but need a title: hosts list them too.
constexpr struct {
  int index;
  const char* name;
} kReservedNames[] = {{kReserved16, "Reserved 16"},
                      {kReserved17, "Reserved 17"},
                      {kReserved18, "Reserved 18"},
                      {kReserved25, "Reserved 25"}};

// The pointer from GetParam is used untested, so every row's index must lie below the configured
// parameter count of 26. The default shape is a temporary that lives until the call ends.
void InitContinuous(iplug::IPluginBase& plugin, const ContinuousRow& row,
                    const IParam::Shape& shape = IParam::ShapeLinear()) {
  plugin.GetParam(row.index)->InitDouble(row.name, row.defaultValue, row.min, row.max, row.step, row.label,
                                         IParam::kFlagsNone, "", shape, row.unit);
}

// The `auto` parameter accepts arrays of different lengths, here four rows and three.
void InitSwitches(iplug::IPluginBase& plugin, const auto& switches) {
  for (const SwitchRow& row : switches)
    plugin.GetParam(row.index)->InitBool(row.name, row.defaultOn, "", IParam::kFlagsNone, "", "off", "on");
}

} // namespace

void InitParameters(iplug::IPluginBase& plugin) {
  for (const ContinuousRow& row : kSideAndMixParams)
    InitContinuous(plugin, row);
  InitSwitches(plugin, kSwitchesBeforeFilter);
  // The default equals the minimum, which HandleParamChange treats as off, so the filter starts
  // out inactive. An exponential range also needs a minimum above zero.
  InitContinuous(plugin, {kSidechainHP, "Highpass SC", 30, 30, 666, 1, "Hz", IParam::kUnitFrequency},
                 IParam::ShapeExp());
  InitSwitches(plugin, kSwitchesAfterFilter);
  // The 0 dB default agrees with the starting pair mLastOutputDb = 0 and mLastOutputGain = 1.
  InitContinuous(plugin, {kOutput, "Output", 0, -12, 12, 0.1, "dB", IParam::kUnitDB});
  for (const auto& reserved : kReservedNames)
    plugin.GetParam(reserved.index)->SetName(reserved.name);
}
