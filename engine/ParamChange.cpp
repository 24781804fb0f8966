/*
 * Turns parameter changes into the state the audio code works from: relaxed atomic switches, a
 * pending DSP reset and, under Link, the twin side's value. ProcessAudio takes the pending reset
 * at the start of a block, and ProcessPiece loads the switches once per piece. Editor refreshes
 * run at once or, when the change comes from the audio thread, collect as bits in
 * mPendingEditorRefresh until CarryOutEditorRefresh takes them.
 */
#include "engine/Brindlewick.h"

using iplug::EParamSource;

namespace {

// Left-side indices only; adding kTwinOffset (6) gives the right twin, so kGRLimitL at 5 pairs
// with kGRLimitR at 11.
constexpr int kLinkedSettings[] = {kPressureL, kSpeedL, kMewinessL, kPawClawL, kMakeupL, kGRLimitL};

} // namespace

void Brindlewick::HandleParamChange(int paramIdx, EParamSource source) {
  iplug::IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  const double value = param->Value();
  // A recall restores every stored value as it was stored: the twins are not mirrored over
  // each other while it is announced, nor by the reset notice of the activation that follows
  // it. A state saved under Link holds equal sides anyway, so only a hand-made one differs.
  const bool recall = source == iplug::kPresetRecall || source == iplug::kReset;
  const bool linked = mLinked.load(std::memory_order_relaxed);
  // The release store pairs with the acquire exchange in ProcessAudio, which then runs ResetDsp
  // itself, between pieces of audio.
  auto requestDspReset = [this] { mPendingDspReset.store(true, std::memory_order_release); };

  switch (paramIdx) {
  case kPressureL:
  case kSpeedL:
  case kMewinessL:
  case kPawClawL:
  case kMakeupL:
  case kPressureR:
  case kSpeedR:
  case kMewinessR:
  case kPawClawR:
  case kMakeupR: {
    if (linked && !recall) {
      // Works because the left settings all lie below kPressureR: kSpeedL (1) gives 7, and kSpeedR
      // (7) gives 1.
      const int twin = paramIdx < kPressureR ? paramIdx + kTwinOffset : paramIdx - kTwinOffset;
      GetParam(twin)->Set(value);
    }
    RequestEditorRefresh(kRefreshValues, source);
    break;
  }
  case kGRLimitL:
  case kGRLimitR: {
    const bool left = paramIdx == kGRLimitL;
    // The minimum, 0 dB, means no limit; the first step above it, 0.1 dB, switches the limit on.
    const bool on = value > param->GetMin();
    (left ? mGRLimitOnL : mGRLimitOnR).store(on, std::memory_order_relaxed);
    unsigned refresh = kRefreshLamps;
    if (linked) {
      if (!recall) {
        GetParam(left ? kGRLimitR : kGRLimitL)->Set(value);
        (left ? mGRLimitOnR : mGRLimitOnL).store(on, std::memory_order_relaxed);
      }
      refresh |= kRefreshValues;
    }
    RequestEditorRefresh(refresh, source);
    break;
  }
  case kExtSidechain:
    mExtSidechain.store(value != 0.0, std::memory_order_relaxed);
    requestDspReset();
    RequestEditorRefresh(kRefreshLamps, source);
    break;
  case kSidechainHP:
    // At its 30 Hz minimum the high-pass is off altogether, not running at 30 Hz.
    mSidechainHPOn.store(value > param->GetMin(), std::memory_order_relaxed);
    break;
  case kMidSide:
    requestDspReset();
    RequestEditorRefresh(kRefreshLamps, source);
    break;
  case kSideBypassL:
    mLeftActive.store(value == 0.0, std::memory_order_relaxed);
    RequestEditorRefresh(kRefreshLamps, source);
    break;
  case kSideBypassR:
    mRightActive.store(value == 0.0, std::memory_order_relaxed);
    RequestEditorRefresh(kRefreshLamps, source);
    break;
  case kLink:
    if (value != 0.0) {
      mLinked.store(true, std::memory_order_relaxed);
      if (!recall) {
        // The left side wins when Link comes on: its values overwrite the right side's.
        for (int left : kLinkedSettings)
          GetParam(left + kTwinOffset)->Set(GetParam(left)->Value());
        mGRLimitOnR.store(mGRLimitOnL.load(std::memory_order_relaxed), std::memory_order_relaxed);
      }
      requestDspReset();
      RequestEditorRefresh(kRefreshValues | kRefreshLamps, source);
    } else {
      mLinked.store(false, std::memory_order_relaxed);
      requestDspReset();
      RequestEditorRefresh(kRefreshLamps, source);
    }
    break;
  case kBypass:
    mBypassed.store(value != 0.0, std::memory_order_relaxed);
    requestDspReset();
    RequestEditorRefresh(kRefreshLamps, source);
    break;
  case kSoftClip:
    // ProcessPiece updates this flag only while soft clip is on, so a lit lamp would otherwise
    // stay lit after switching it off.
    mClipping.store(false, std::memory_order_relaxed);
    mSoftClipOn.store(value != 0.0, std::memory_order_relaxed);
    RequestEditorRefresh(kRefreshLamps, source);
    break;
  default: // kDryWet and kOutput are read while processing; the reserved slots do nothing
    break;
  }
}

// Editor controls are main-thread only: on the audio thread the refresh waits for idle.
void Brindlewick::RequestEditorRefresh(unsigned what, EParamSource source) {
  if (source == iplug::kHostAudio) {
    mPendingEditorRefresh.fetch_or(what, std::memory_order_relaxed);
    return;
  }
  if (what & kRefreshValues)
    SendCurrentParamValuesFromDelegate();
  if (what & kRefreshLamps)
    UpdateIndicators();
}

void Brindlewick::CarryOutEditorRefresh() {
  // Reading and clearing in one step keeps a bit that the audio thread sets meanwhile for the next
  // call.
  const unsigned what = mPendingEditorRefresh.exchange(0, std::memory_order_relaxed);
  if (what)
    RequestEditorRefresh(what, iplug::kHost);
}

void Brindlewick::ResetForStream(EParamSource source) {
  const double sampleRate = GetSampleRate();
  mInputSender.Reset(sampleRate);
  mOutputSender.Reset(sampleRate);
  mGRSender.Reset(sampleRate);
  ResetDsp();
  mClipping.store(false, std::memory_order_relaxed);
  RequestEditorRefresh(kRefreshLamps, source);
}

// Passes on what ProcessPiece fed to the senders; a bypassed piece feeds the input and output
// meters but not gain reduction.
void Brindlewick::ForwardMeters() {
  mOutputSender.TransmitData(*this);
  mInputSender.TransmitData(*this);
  mGRSender.TransmitData(*this);
}
