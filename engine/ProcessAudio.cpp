#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "editor/ControlTags.h"
#include "engine/Brindlewick.h"
#include "engine/GainComputer.h"
#include "engine/SoftClip.h"

using iplug::sample;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDbToLog = 0.1151292546497; // exp(dB * this) is the amplitude
constexpr double kTinyDetector = 1.18e-23;
constexpr double kSeedScale = 1.18e-17;
constexpr double kLowpassRunsBelow = 0.4999;

// Transposed direct form II.
inline double RunBiquad(const FixedLowpass& f, double x, double& s1, double& s2) {
  const double y = f.a0 * x + s1;
  s1 = f.a1 * x - f.b1 * y + s2;
  s2 = f.a2 * x - f.b2 * y;
  return y;
}

inline double RunHighpass(SidechainHighpass& h, double x) {
  const double d = x - h.ic2eq;
  const double band = h.a1 * h.ic1eq + h.a2 * d;
  const double low = h.ic2eq + h.a2 * h.ic1eq + h.a3 * d;
  h.ic1eq = 2.0 * band - h.ic1eq;
  h.ic2eq = 2.0 * low - h.ic2eq;
  return h.m0 * x + h.m1 * band + h.m2 * low;
}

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

void SetSideQuantities(CompressorSide& side, double pressure, double speed, double mewiness, double pawClaw,
                       double rateScale) {
  side.threshold = 1.0 - pressure * 0.0095;
  const double speedPower = std::pow(1.28 - speed / 100.0, 5.0);
  side.releaseRate = speedPower * 32768.0 / rateScale;
  side.fastestRate = std::sqrt(speedPower * 32768.0) / rateScale;
  side.mewinessBase = mewiness / 100.0;
  side.pawClawDepth = -(pawClaw / 100.0 - 0.5) * 1.618033988749895;
}

// While the curvature does not follow the slew, its sine is the same on every frame; a
// non-finite slew would make the argument NaN, so it takes the full path.
inline double CurveSineFor(const CompressorSide& side, bool steady, double steadySine) {
  return steady && std::isfinite(side.slew) ? steadySine : CurveSine(side);
}

// As addresses: comparing pointers into different buffers with < is unspecified.
bool Overlaps(const sample* a, const sample* b, int nFrames) {
  const auto begin = [](const sample* p) { return reinterpret_cast<std::uintptr_t>(p); };
  const std::uintptr_t bytes = sizeof(sample) * static_cast<std::uintptr_t>(nFrames);
  return begin(a) < begin(b) + bytes && begin(b) < begin(a) + bytes;
}

} // namespace

void Brindlewick::ProcessAudio(sample** inputs, sample** outputs, int nFrames) {
  if (mPendingDspReset.exchange(false, std::memory_order_acquire))
    ResetDsp();

  // The gain-reduction scratch holds one piece: longer blocks run piece by piece.
  int offset = 0;
  do {
    const int piece = std::clamp(nFrames - offset, 0, kMaxPieceFrames);
    sample* in[4] = {inputs[0] + offset, inputs[1] + offset, inputs[2] + offset, inputs[3] + offset};
    sample* out[2] = {outputs[0] + offset, outputs[1] + offset};
    ProcessPiece(in, out, piece);
    offset += piece;
  } while (offset < nFrames);

  // One bad sample must not leave the chain broken after the input is good again.
  if (!DspStateIsFinite())
    mPendingDspReset.store(true, std::memory_order_release);
}

void Brindlewick::ProcessPiece(sample** inputs, sample** outputs, int nFrames) {
  for (int c = 0; c < 4; ++c)
    mInputConnected[c] = IsChannelConnected(iplug::kInput, c);
  const bool useSidechain =
      mExtSidechain.load(std::memory_order_relaxed) && mInputConnected[2] && mInputConnected[3];

  // The input meter measures the block's input even where the host processes in place.
  const sample* meterInputs[2] = {inputs[0], inputs[1]};
  if (Overlaps(inputs[0], outputs[0], nFrames) || Overlaps(inputs[0], outputs[1], nFrames) ||
      Overlaps(inputs[1], outputs[0], nFrames) || Overlaps(inputs[1], outputs[1], nFrames)) {
    std::copy(inputs[0], inputs[0] + nFrames, mInputCopyL.begin());
    std::copy(inputs[1], inputs[1] + nFrames, mInputCopyR.begin());
    meterInputs[0] = mInputCopyL.data();
    meterInputs[1] = mInputCopyR.data();
  }

  if (mBypassed.load(std::memory_order_relaxed)) {
    std::memmove(outputs[0], meterInputs[0], sizeof(sample) * nFrames);
    std::memmove(outputs[1], meterInputs[1], sizeof(sample) * nFrames);
    mOutputSender.ProcessBlock(outputs, nFrames, kTagOutputMeter);
    mInputSender.ProcessBlock(meterInputs, nFrames, kTagInputMeter);
    return;
  }

  auto value = [this](int paramIdx) { return GetParam(paramIdx)->Value(); };
  const double sampleRate = GetSampleRate();
  const double minGain = std::exp(-2.7631021115928);
  const double rateScale = sampleRate * 2.2675736961451248e-05;
  SetSideQuantities(mCompL, value(kPressureL), value(kSpeedL), value(kMewinessL), value(kPawClawL),
                    rateScale);
  SetSideQuantities(mCompR, value(kPressureR), value(kSpeedR), value(kMewinessR), value(kPawClawR),
                    rateScale);
  const double invThresholdL = 1.0 / mCompL.threshold;
  const double invThresholdR = 1.0 / mCompR.threshold;
  const double makeupL = std::exp(value(kMakeupL) * kDbToLog);
  const double makeupR = std::exp(value(kMakeupR) * kDbToLog);
  const double wet = value(kDryWet) / 100.0;
  const double dry = 1.0 - wet;
  const double grFloorL =
      mGRLimitOnL.load(std::memory_order_relaxed) ? 1.0 / std::exp(value(kGRLimitL) * kDbToLog) : minGain;
  const double grFloorR =
      mGRLimitOnR.load(std::memory_order_relaxed) ? 1.0 / std::exp(value(kGRLimitR) * kDbToLog) : minGain;
  const bool midSide = value(kMidSide) != 0.0;
  SetLowpassCoefficients(mDetectorLowpass, sampleRate);
  SetLowpassCoefficients(mOutputLowpass, sampleRate);

  const bool steadyL = mCompL.pawClawDepth == 0.0, steadyR = mCompR.pawClawDepth == 0.0;
  const double steadySineL = steadyL ? std::sin(mCompL.mewinessBase) : 0.0;
  const double steadySineR = steadyR ? std::sin(mCompR.mewinessBase) : 0.0;
  const bool detectorLowpassRuns = mDetectorLowpass.freq < kLowpassRunsBelow;
  const bool outputLowpassRuns = mOutputLowpass.freq < kLowpassRunsBelow;
  const double seedL = static_cast<double>(mDenormSeedL) * kSeedScale;
  const double seedR = static_cast<double>(mDenormSeedR) * kSeedScale;
  const iplug::IParam& highpassParam = *GetParam(kSidechainHP);
  const iplug::IParam& outputParam = *GetParam(kOutput);

  // Work on local copies so the state stays in registers: the output buffers may alias any
  // double as far as the compiler knows. Written back after the loop.
  CompressorSide compL = mCompL, compR = mCompR;
  SoftClipState clipL = mClipL, clipR = mClipR;
  FixedLowpass detectorLowpass = mDetectorLowpass, outputLowpass = mOutputLowpass;
  SidechainHighpass highpass = mSidechainHighpass;
  bool alternate = mAlternate;
  double* const grMeterL = mGRMeterL.data();
  double* const grMeterR = mGRMeterR.data();

  bool blockClipped = false;
  for (int i = 0; i < nFrames; ++i) {
    // The curvature sines depend on the last frame's output alone; taken first, no working
    // value of this frame has to outlive the library calls.
    const double curveL = CurveSineFor(compL, steadyL, steadySineL);
    const double curveR = CurveSineFor(compR, steadyR, steadySineR);
    const double rawL = inputs[0][i], rawR = inputs[1][i];
    double audioL = rawL, audioR = rawR;
    double detL = useSidechain ? inputs[2][i] : rawL;
    double detR = useSidechain ? inputs[3][i] : rawR;

    if (midSide) {
      audioL = (rawL + rawR) * 0.5;
      audioR = (rawL - rawR) * 0.5;
      const double sourceL = detL;
      detL = (sourceL + detR) * 0.5;
      detR = (sourceL - detR) * 0.5;
    }
    if (std::fabs(detL) < kTinyDetector)
      detL = seedL;
    if (std::fabs(detR) < kTinyDetector)
      detR = seedR;
    detL *= invThresholdL;
    detR *= invThresholdR;

    if (detectorLowpassRuns) {
      detL = RunBiquad(detectorLowpass, detL, detectorLowpass.stateL1, detectorLowpass.stateL2);
      detR = RunBiquad(detectorLowpass, detR, detectorLowpass.stateR1, detectorLowpass.stateR2);
    }

    if (mSidechainHPOn.load(std::memory_order_relaxed)) {
      const double hpHz = highpassParam.Value();
      const double rate = GetSampleRate();
      if (hpHz != mLastHighpassHz || rate != mLastHighpassRate) {
        const double g = std::tan(kPi * hpHz / rate);
        mHighpassA1 = 1.0 / (1.0 + g * (g + 2.0));
        mHighpassA2 = g * mHighpassA1;
        mHighpassA3 = g * mHighpassA2;
        mLastHighpassHz = hpHz;
        mLastHighpassRate = rate;
      }
      SidechainHighpass& hp = highpass;
      hp.a1 = mHighpassA1;
      hp.a2 = mHighpassA2;
      hp.a3 = mHighpassA3;
      hp.m0 = 1.0;
      hp.m1 = -2.0;
      hp.m2 = -1.0;
      detL = RunHighpass(hp, detL);
      detR = RunHighpass(hp, detR);
    }

    double gainL = ComputeGainWithCurve(detL, compL, alternate, curveL);
    if (mGRLimitOnL.load(std::memory_order_relaxed) && gainL < grFloorL)
      gainL = grFloorL;
    double outL = gainL * audioL;

    double gainR = ComputeGainWithCurve(detR, compR, alternate, curveR);
    if (mGRLimitOnR.load(std::memory_order_relaxed) && gainR < grFloorR)
      gainR = grFloorR;
    double outR = gainR * audioR;

    // Referenced to the raw input channel, in mid/side mode too.
    grMeterL[i] = rawL == 0.0 ? 0.0 : (minGain / rawL) * (rawL - outL);
    grMeterR[i] = rawR == 0.0 ? 0.0 : (minGain / rawR) * (rawR - outR);

    if (makeupL != 1.0)
      outL *= makeupL;
    if (makeupR != 1.0)
      outR *= makeupR;
    alternate = !alternate;

    if (outputLowpassRuns) {
      outL = RunBiquad(outputLowpass, outL, outputLowpass.stateL1, outputLowpass.stateL2);
      outR = RunBiquad(outputLowpass, outR, outputLowpass.stateR1, outputLowpass.stateR2);
    }
    if (midSide) {
      const double left = outL + outR;
      const double right = outL - outR;
      outL = left;
      outR = right;
    }

    const double outputDb = outputParam.Value();
    if (outputDb != mLastOutputDb) {
      mLastOutputGain = std::exp(outputDb * kDbToLog);
      mLastOutputDb = outputDb;
    }
    outL *= mLastOutputGain;
    outR *= mLastOutputGain;

    if (wet != 1.0) {
      outL = outL * wet + rawL * dry;
      outR = outR * wet + rawR * dry;
    }
    if (!mLeftActive.load(std::memory_order_relaxed))
      outL = rawL;
    if (!mRightActive.load(std::memory_order_relaxed))
      outR = rawR;

    compL.slew = std::fabs(outL);
    compR.slew = std::fabs(outR);

    if (mSoftClipOn.load(std::memory_order_relaxed)) {
      const bool clippedL = SoftClip(outL, clipL);
      const bool clippedR = SoftClip(outR, clipR);
      blockClipped = clippedL || clippedR;
    }

    outputs[0][i] = outL;
    outputs[1][i] = outR;
  }

  mCompL = compL;
  mCompR = compR;
  mClipL = clipL;
  mClipR = clipR;
  mDetectorLowpass = detectorLowpass;
  mOutputLowpass = outputLowpass;
  mSidechainHighpass = highpass;
  mAlternate = alternate;

  mOutputSender.ProcessBlock(outputs, nFrames, kTagOutputMeter);
  mInputSender.ProcessBlock(meterInputs, nFrames, kTagInputMeter);
  const sample* grMeters[2] = {mGRMeterL.data(), mGRMeterR.data()};
  mGRSender.ProcessBlock(grMeters, nFrames, kTagGRMeter);

  if (mSoftClipOn.load(std::memory_order_relaxed)) {
    mClipping.store(blockClipped, std::memory_order_relaxed);
    mPendingEditorRefresh.fetch_or(kRefreshLamps, std::memory_order_relaxed);
  }
}
