/*
 * Turns a block's settings into the constants and feature bits that the sample loop runs on. Each
 * side's values, the decibel gains and the low-pass coefficients are kept with their inputs and
 * derived again only when those change. The results go to the per-side records, the two filters
 * and the shared constants, while filter memory and compressor gains are left as they are so that
 * the sound runs on unbroken.
 */
#include <cmath>
#include <limits>

#include "engine/Brindlewick.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDbToLog = 0.1151292546497; // exp(dB * this) is the amplitude
constexpr double kSeedScale = 1.18e-17;
constexpr double kLowpassRunsBelow = 0.4999;

// Second-order low-pass by the bilinear transform. At 96 kHz freq is 0.25 and k is 1, giving a0 ≈
// 0.293, b1 = 0 and b2 ≈ 0.172; the gain at 0 Hz is 1.
void SetLowpassCoefficients(FixedLowpass& f, double sampleRate) {
  f.freq = 24000.0 / sampleRate;
  f.reso = 0.7071;
  const double k = std::tan(kPi * f.freq);
  const double norm = 1.0 / (1.0 + k / f.reso + k * k);
  f.a0 = k * k * norm;
  f.a1 = 2.0 * f.a0;
  f.a2 = f.a0;
  f.b1 = 2.0 * (k * k - 1.0) * norm;
  f.b2 = (1.0 - k / f.reso + k * k) * norm;
}

// Copies field by field because assigning the whole record would also overwrite the running
// filter's state pairs with those of the coefficient cache.
void CopyLowpassCoefficients(const FixedLowpass& from, FixedLowpass& to) {
  to.freq = from.freq;
  to.reso = from.reso;
  to.a0 = from.a0;
  to.a1 = from.a1;
  to.a2 = from.a2;
  to.b1 = from.b1;
  to.b2 = from.b2;
}

const SideDerivation& DeriveSide(SideDerivation& d, double pressure, double speed, double mewiness,
                                 double pawClaw, double rateScale) {
  if (d.valid && pressure == d.pressure && speed == d.speed && mewiness == d.mewiness &&
      pawClaw == d.pawClaw && rateScale == d.rateScale)
    return d;
  // Pressure 0 gives 1.0 and pressure 100 gives 0.05, whose inverse below is 20.
  d.threshold = 1.0 - pressure * 0.0095;
  // Higher speed values give smaller rates: speed 0 gives 1.28^5 ≈ 3.44, speed 28 gives 1, and
  // speed 100 gives about 0.0017.
  const double speedPower = std::pow(1.28 - speed / 100.0, 5.0);
  d.releaseRate = speedPower * 32768.0 / rateScale;
  d.fastestRate = std::sqrt(speedPower * 32768.0) / rateScale;
  d.mewinessBase = mewiness / 100.0;
  d.pawClawDepth = -(pawClaw / 100.0 - 0.5) * 1.618033988749895;
  d.invThreshold = 1.0 / d.threshold;
  // PawClaw 50 makes the depth zero (negative zero, which still compares equal), so one sine
  // serves the whole block.
  d.steady = d.pawClawDepth == 0.0;
  d.steadySine = d.steady ? std::sin(d.mewinessBase) : 0.0;
  d.pressure = pressure;
  d.speed = speed;
  d.mewiness = mewiness;
  d.pawClaw = pawClaw;
  d.rateScale = rateScale;
  d.valid = true;
  return d;
}

void SetSideQuantities(CompressorSide& side, const SideDerivation& d) {
  side.threshold = d.threshold;
  side.releaseRate = d.releaseRate;
  side.fastestRate = d.fastestRate;
  side.mewinessBase = d.mewinessBase;
  side.pawClawDepth = d.pawClawDepth;
}

// 0 dB gives exactly 1.0, which the test for leaving out the output stage relies on.
double GainOf(DbToGain& cached, double dB) {
  if (!(dB == cached.dB)) {
    cached.gain = std::exp(dB * kDbToLog);
    cached.dB = dB;
  }
  return cached.gain;
}

} // namespace

void Brindlewick::MakeConstants(const BlockSettings& s) {
  // Indexes into s.values, in the order of kBlockSettingParams. The static_assert on that table
  // checks its length, not its order, so change both together.
  enum Value { kPL, kSL, kML, kCL, kPR, kSR, kMR, kCR, kWet, kLimitL, kLimitR, kMS, kMakeL, kMakeR };
  const bool limitL = s.switches & 1u, limitR = s.switches & 2u, softClipOn = s.switches & 4u,
             highpassOn = s.switches & 8u, leftActive = s.switches & 16u, rightActive = s.switches & 32u;
  const double sampleRate = s.sampleRate;
  const double minGain = std::exp(-2.7631021115928);
  const double rateScale = sampleRate * 2.2675736961451248e-05;
  const SideDerivation& sideL =
      DeriveSide(mDerived.left, s.values[kPL], s.values[kSL], s.values[kML], s.values[kCL], rateScale);
  const SideDerivation& sideR =
      DeriveSide(mDerived.right, s.values[kPR], s.values[kSR], s.values[kMR], s.values[kCR], rateScale);
  SetSideQuantities(mCompL, sideL);
  SetSideQuantities(mCompR, sideR);
  const double wet = s.values[kWet] / 100.0;
  // Minus infinity lies below any gain, so it stands for no limit. With a limit of 6 dB the floor
  // is 1 / 1.995 ≈ 0.501.
  constexpr double kNoFloor = -std::numeric_limits<double>::infinity();
  const double grFloorL = limitL ? 1.0 / GainOf(mDerived.grLimitL, s.values[kLimitL]) : kNoFloor;
  const double grFloorR = limitR ? 1.0 / GainOf(mDerived.grLimitR, s.values[kLimitR]) : kNoFloor;
  if (sampleRate != mDerived.lowpassRate) {
    SetLowpassCoefficients(mDerived.lowpass, sampleRate);
    mDerived.lowpassRate = sampleRate;
  }
  CopyLowpassCoefficients(mDerived.lowpass, mDetectorLowpass);
  CopyLowpassCoefficients(mDerived.lowpass, mOutputLowpass);
  const FixedLowpass& lowpass = mDerived.lowpass;

  unsigned features = 0;
  if (s.values[kMS] != 0.0)
    features |= kLoopMidSide;
  if (!sideL.steady || !sideR.steady)
    features |= kLoopCurveSines;
  // At 48 kHz freq is 0.5, half the sample rate, where the tangent blows up, so the filters are
  // left out; at 96 kHz they run.
  if (lowpass.freq < kLowpassRunsBelow)
    features |= kLoopLowpasses;
  if (highpassOn)
    features |= kLoopHighpass;
  if (softClipOn)
    features |= kLoopSoftClip;
  const double makeupL = GainOf(mDerived.makeupL, s.values[kMakeL]);
  const double makeupR = GainOf(mDerived.makeupR, s.values[kMakeR]);
  // The stage is skipped only when it would change nothing: unity makeup, no limit, fully wet and
  // both sides active.
  if (makeupL != 1.0 || makeupR != 1.0 || limitL || limitR || wet != 1.0 || !leftActive || !rightActive)
    features |= kLoopOutputStage;
  mDerived.features = features;

  FrameConstants& constants = mDerived.constants;
  constants.threshold = SidePair(sideL.threshold, sideR.threshold);
  constants.invThreshold = SidePair(sideL.invThreshold, sideR.invThreshold);
  constants.releaseRate = SidePair(sideL.releaseRate, sideR.releaseRate);
  constants.fastestRate = SidePair(sideL.fastestRate, sideR.fastestRate);
  constants.seed =
      SidePair(static_cast<double>(s.seedL) * kSeedScale, static_cast<double>(s.seedR) * kSeedScale);
  constants.steadySine = SidePair(sideL.steadySine, sideR.steadySine);
  constants.grFloor = SidePair(grFloorL, grFloorR);
  constants.makeup = SidePair(makeupL, makeupR);
  constants.wet = wet;
  constants.dry = 1.0 - wet;
  constants.mixesDry = MaskOf(wet != 1.0, wet != 1.0);
  constants.active = MaskOf(leftActive, rightActive);
  constants.pawClawDepth = SidePair(sideL.pawClawDepth, sideR.pawClawDepth);
  constants.mewinessBase = SidePair(sideL.mewinessBase, sideR.mewinessBase);
  constants.minGain = minGain;
  constants.lowpassA0 = lowpass.a0;
  constants.lowpassA1 = lowpass.a1;
  constants.lowpassA2 = lowpass.a2;
  constants.lowpassB1 = lowpass.b1;
  constants.lowpassB2 = lowpass.b2;
  constants.sampleRate = sampleRate;
  // These two are parameter pointers, not values, so the loop can follow them within a block; that
  // is why they are absent from BlockSettings.
  constants.highpassHz = iplug::IPluginBase::GetParam(kSidechainHP);
  constants.outputDb = iplug::IPluginBase::GetParam(kOutput);
}
