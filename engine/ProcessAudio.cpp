#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "editor/ControlTags.h"
#include "engine/Brindlewick.h"
#include "engine/FrameLoop.h"

using iplug::sample;

namespace {

// As addresses: comparing pointers into different buffers with < is unspecified.
bool Overlaps(const sample* a, const sample* b, int nFrames) {
  const auto begin = [](const sample* p) { return reinterpret_cast<std::uintptr_t>(p); };
  const std::uintptr_t bytes = sizeof(sample) * static_cast<std::uintptr_t>(nFrames);
  return begin(a) < begin(b) + bytes && begin(b) < begin(a) + bytes;
}

// An output that shares memory with an input without being the same buffer.
bool PartlyOverlapping(const FrameBuffers& b, int nFrames) {
  for (const sample* out : b.out)
    for (const sample* in : {b.in[0], b.in[1], b.detector[0], b.detector[1]})
      if (in != out && Overlaps(in, out, nFrames))
        return true;
  return false;
}

} // namespace

void Brindlewick::ProcessAudio(sample** inputs, sample** outputs, int nFrames) {
  // Looked at before it is taken: a reset is rarely pending, and a read-modify-write on every
  // block is a fixed cost that short blocks feel.
  if (mPendingDspReset.load(std::memory_order_relaxed) &&
      mPendingDspReset.exchange(false, std::memory_order_acquire))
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
  static_assert(std::tuple_size_v<decltype(mInputConnected)> == iplug::kMaxInputChannels);
  mInputConnected = InputsConnected();
  // A sidechain the framework left out (the switch came on after it asked) is heard from the
  // next piece on, as if it had been switched then.
  const std::array<bool, iplug::kMaxInputChannels>& leftOut = InputsLeftOut();
  const bool useSidechain = mExtSidechain.load(std::memory_order_relaxed) && mInputConnected[2] &&
                            mInputConnected[3] && !leftOut[2] && !leftOut[3];

  const int detector = useSidechain ? 2 : 0;
  const FrameBuffers buffers{{inputs[0], inputs[1]},
                             {inputs[detector], inputs[detector + 1]},
                             {outputs[0], outputs[1]},
                             {mGRMeterL.data(), mGRMeterR.data()}};
  BufferOverlaps& overlaps = mDerived.overlaps;
  if (!mDerived.overlapsValid || !overlaps.Holds(inputs, outputs, nFrames, useSidechain)) {
    overlaps = {{inputs[0], inputs[1], inputs[2], inputs[3]},
                {outputs[0], outputs[1]},
                nFrames,
                useSidechain,
                false,
                false};
    overlaps.inputsUnderOutputs =
        Overlaps(inputs[0], outputs[0], nFrames) || Overlaps(inputs[0], outputs[1], nFrames) ||
        Overlaps(inputs[1], outputs[0], nFrames) || Overlaps(inputs[1], outputs[1], nFrames);
    overlaps.partly = PartlyOverlapping(buffers, nFrames);
    mDerived.overlapsValid = true;
  }

  // The input meter measures the block's input even where the host processes in place.
  const sample* meterInputs[2] = {inputs[0], inputs[1]};
  if (overlaps.inputsUnderOutputs) {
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

  // Settings that hold for the piece: read once, they choose the loop. What they make is kept
  // and made again only when one of them differs.
  const bool limitL = mGRLimitOnL.load(std::memory_order_relaxed);
  const bool limitR = mGRLimitOnR.load(std::memory_order_relaxed);
  const bool softClipOn = mSoftClipOn.load(std::memory_order_relaxed);
  const bool highpassOn = mSidechainHPOn.load(std::memory_order_relaxed);
  const bool leftActive = mLeftActive.load(std::memory_order_relaxed);
  const bool rightActive = mRightActive.load(std::memory_order_relaxed);
  const double sampleRate = GetSampleRate();
  BlockSettings settings;
  for (size_t i = 0; i < std::size(settings.values); ++i)
    settings.values[i] = mSettingParams[i]->Value();
  settings.sampleRate = sampleRate;
  settings.seedL = mDenormSeedL;
  settings.seedR = mDenormSeedR;
  settings.switches = (limitL ? 1u : 0u) | (limitR ? 2u : 0u) | (softClipOn ? 4u : 0u) |
                      (highpassOn ? 8u : 0u) | (leftActive ? 16u : 0u) | (rightActive ? 32u : 0u);
  settings.unused = 0;
  if (!mDerived.settingsValid || !(settings == mDerived.settings)) {
    MakeConstants(settings);
    mDerived.settings = settings;
    mDerived.settingsValid = true;
  }
  const FrameConstants& constants = mDerived.constants;
  const unsigned features = mDerived.features;

  FrameState state;
  state.speedA = SidePair(mCompL.speedA, mCompR.speedA);
  state.speedB = SidePair(mCompL.speedB, mCompR.speedB);
  state.gainA = SidePair(mCompL.gainA, mCompR.gainA);
  state.gainB = SidePair(mCompL.gainB, mCompR.gainB);
  state.output.slew = SidePair(mCompL.slew, mCompR.slew);
  state.output.clipHeld = SidePair(mClipL.held, mClipR.held);
  state.output.overPositive = MaskOf(mClipL.overPositive, mClipR.overPositive);
  state.output.overNegative = MaskOf(mClipL.overNegative, mClipR.overNegative);
  state.detector.lowpassState1 = SidePair(mDetectorLowpass.stateL1, mDetectorLowpass.stateR1);
  state.detector.lowpassState2 = SidePair(mDetectorLowpass.stateL2, mDetectorLowpass.stateR2);
  state.output.lowpassState1 = SidePair(mOutputLowpass.stateL1, mOutputLowpass.stateR1);
  state.output.lowpassState2 = SidePair(mOutputLowpass.stateL2, mOutputLowpass.stateR2);
  state.detector.highpassIc1 = mSidechainHighpass.ic1eq;
  state.detector.highpassIc2 = mSidechainHighpass.ic2eq;
  state.alternate = mAlternate;
  state.output.lastOutputDb = mLastOutputDb;
  state.output.lastOutputGain = mLastOutputGain;
  state.detector.lastHighpassHz = mLastHighpassHz;
  state.detector.lastHighpassRate = mLastHighpassRate;
  state.detector.highpassA1 = mHighpassA1;
  state.detector.highpassA2 = mHighpassA2;
  state.detector.highpassA3 = mHighpassA3;

  const FrameLoop loop = FrameLoopFor(features);
  if (!overlaps.partly) {
    loop(constants, state, buffers, nFrames);
  } else {
    // The loop reads a few frames ahead of what it writes: buffers that overlap at an offset
    // get their frames one at a time, each read after the last one was written.
    for (int i = 0; i < nFrames; ++i) {
      const FrameBuffers frame{{buffers.in[0] + i, buffers.in[1] + i},
                               {buffers.detector[0] + i, buffers.detector[1] + i},
                               {buffers.out[0] + i, buffers.out[1] + i},
                               {buffers.grMeter[0] + i, buffers.grMeter[1] + i}};
      loop(constants, state, frame, 1);
    }
  }

  auto unpack = [](SidePair pair, double& left, double& right) {
    left = pair.Left();
    right = pair.Right();
  };
  unpack(state.speedA, mCompL.speedA, mCompR.speedA);
  unpack(state.speedB, mCompL.speedB, mCompR.speedB);
  unpack(state.gainA, mCompL.gainA, mCompR.gainA);
  unpack(state.gainB, mCompL.gainB, mCompR.gainB);
  unpack(state.output.slew, mCompL.slew, mCompR.slew);
  unpack(state.output.clipHeld, mClipL.held, mClipR.held);
  mClipL.overPositive = LeftLane(state.output.overPositive);
  mClipR.overPositive = RightLane(state.output.overPositive);
  mClipL.overNegative = LeftLane(state.output.overNegative);
  mClipR.overNegative = RightLane(state.output.overNegative);
  unpack(state.detector.lowpassState1, mDetectorLowpass.stateL1, mDetectorLowpass.stateR1);
  unpack(state.detector.lowpassState2, mDetectorLowpass.stateL2, mDetectorLowpass.stateR2);
  unpack(state.output.lowpassState1, mOutputLowpass.stateL1, mOutputLowpass.stateR1);
  unpack(state.output.lowpassState2, mOutputLowpass.stateL2, mOutputLowpass.stateR2);
  mSidechainHighpass.ic1eq = state.detector.highpassIc1;
  mSidechainHighpass.ic2eq = state.detector.highpassIc2;
  if (highpassOn && nFrames > 0) {
    // The record holds the coefficients of the last frame the high-pass ran.
    mSidechainHighpass.a1 = state.detector.highpassA1;
    mSidechainHighpass.a2 = state.detector.highpassA2;
    mSidechainHighpass.a3 = state.detector.highpassA3;
    mSidechainHighpass.m0 = 1.0;
    mSidechainHighpass.m1 = -2.0;
    mSidechainHighpass.m2 = -1.0;
  }
  mAlternate = state.alternate;
  mLastOutputDb = state.output.lastOutputDb;
  mLastOutputGain = state.output.lastOutputGain;
  mLastHighpassHz = state.detector.lastHighpassHz;
  mLastHighpassRate = state.detector.lastHighpassRate;
  mHighpassA1 = state.detector.highpassA1;
  mHighpassA2 = state.detector.highpassA2;
  mHighpassA3 = state.detector.highpassA3;

  mOutputSender.ProcessBlock(outputs, nFrames, kTagOutputMeter);
  mInputSender.ProcessBlock(meterInputs, nFrames, kTagInputMeter);
  const sample* grMeters[2] = {mGRMeterL.data(), mGRMeterR.data()};
  mGRSender.ProcessBlock(grMeters, nFrames, kTagGRMeter);

  // The lamp shows whether the piece's last frame clipped.
  if (softClipOn) {
    const bool clipped = nFrames > 0 && AnyLane(state.output.overPositive | state.output.overNegative);
    mClipping.store(clipped, std::memory_order_relaxed);
    if ((mPendingEditorRefresh.load(std::memory_order_relaxed) & kRefreshLamps) == 0)
      mPendingEditorRefresh.fetch_or(kRefreshLamps, std::memory_order_relaxed);
  }
}
