#pragma once

#include "iplug/IPlugConstants.h"
#include "iplug/IPlugProcessor.h"

namespace iplug {

// Hands the plug-in blocks of exactly kBlockFrames from device buffers of any size. Buffers
// that are whole multiples run in place without delay; any other size goes through a FIFO,
// which delays the output by one block. The mode is kept for the whole stream, so the delay
// never changes while it runs.
class BlockCutter {
public:
  static constexpr int kBlockFrames = 64;

  // Main thread, while no stream runs.
  void Reset();

  // Audio thread. inputs: kMaxInputChannels pointers, null for a channel the device does not
  // feed; outputs: kMaxOutputChannels pointers, null for one that goes nowhere. beforeBlock()
  // runs before every block the plug-in gets.
  template <typename BeforeBlock>
  void Process(IPlugProcessor& processor, const double* const* inputs, double* const* outputs, int nFrames,
               BeforeBlock&& beforeBlock);

  bool Direct() const { return mDirect; }

private:
  bool mDirect = true;
  int mFill = 0; // frames of the FIFO block gathered so far
  double mInputFifo[kMaxInputChannels][kBlockFrames] = {};
  double mOutputFifo[kMaxOutputChannels][kBlockFrames] = {};
};

inline void BlockCutter::Reset() {
  *this = BlockCutter{};
}

template <typename BeforeBlock>
void BlockCutter::Process(IPlugProcessor& processor, const double* const* inputs, double* const* outputs,
                          int nFrames, BeforeBlock&& beforeBlock) {
  if (nFrames <= 0)
    return;
  if (mDirect && nFrames % kBlockFrames != 0)
    mDirect = false;

  if (mDirect) {
    for (int offset = 0; offset < nFrames; offset += kBlockFrames) {
      const double* in[kMaxInputChannels];
      double* out[kMaxOutputChannels];
      for (int c = 0; c < kMaxInputChannels; ++c)
        in[c] = inputs[c] ? inputs[c] + offset : nullptr;
      for (int c = 0; c < kMaxOutputChannels; ++c)
        out[c] = outputs[c] ? outputs[c] + offset : nullptr;
      beforeBlock();
      processor.ProcessBuffers(in, kMaxInputChannels, out, kMaxOutputChannels, kBlockFrames);
    }
    return;
  }

  const double* fifoIn[kMaxInputChannels];
  double* fifoOut[kMaxOutputChannels];
  for (int c = 0; c < kMaxInputChannels; ++c)
    fifoIn[c] = inputs[c] ? mInputFifo[c] : nullptr;
  for (int c = 0; c < kMaxOutputChannels; ++c)
    fifoOut[c] = mOutputFifo[c];
  for (int i = 0; i < nFrames;) {
    const int n = nFrames - i < kBlockFrames - mFill ? nFrames - i : kBlockFrames - mFill;
    for (int c = 0; c < kMaxInputChannels; ++c)
      if (inputs[c])
        for (int k = 0; k < n; ++k)
          mInputFifo[c][mFill + k] = inputs[c][i + k];
    for (int c = 0; c < kMaxOutputChannels; ++c)
      if (outputs[c])
        for (int k = 0; k < n; ++k)
          outputs[c][i + k] = mOutputFifo[c][mFill + k];
    mFill += n;
    i += n;
    if (mFill == kBlockFrames) {
      beforeBlock();
      processor.ProcessBuffers(fifoIn, kMaxInputChannels, fifoOut, kMaxOutputChannels, kBlockFrames);
      mFill = 0;
    }
  }
}

} // namespace iplug
