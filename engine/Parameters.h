#pragma once

namespace iplug {
class IPluginBase;
}

// Parameter indices: what hosts automate and store, in state order.
enum EParams {
  kPressureL = 0,
  kSpeedL,
  kMewinessL,
  kPawClawL,
  kMakeupL,
  kGRLimitL,
  kPressureR,
  kSpeedR,
  kMewinessR,
  kPawClawR,
  kMakeupR,
  kGRLimitR,
  kDryWet,
  kExtSidechain,
  kSidechainHP,
  kMidSide,
  kReserved16,
  kReserved17,
  kReserved18,
  kSideBypassL,
  kSideBypassR,
  kLink,
  kBypass,
  kSoftClip,
  kOutput,
  kReserved25,
  kNumParams
};

// Distance from a left/mid parameter to its right/side twin.
inline constexpr int kTwinOffset = kPressureR - kPressureL;

// Gives every used parameter its kind, range, default and texts; the reserved ones keep the
// framework's defaults. Stores defaults and calls no hook.
void InitParameters(iplug::IPluginBase& plugin);
