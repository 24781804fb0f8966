/*
 * Adapts host buffers of either sample width to the fixed channel layout of the block hook.
 * SetBlockSize prepares the buffers while processing is stopped, so the audio path here only
 * borrows or fills them. Each ProcessBuffers call is cut into pieces that fit those buffers, and
 * each piece refreshes the connection flags before the hook runs. 64-bit channels are passed by
 * pointer, while 32-bit ones are converted on the way in and out.
 */
#include "iplug/IPlugProcessor.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "iplug/ScopedDenormalFlush.h"

namespace iplug {

IPlugProcessor::IPlugProcessor(const Config& config)
    : mIOConfigs(ParseChannelIO(config.channelIOs ? config.channelIOs : "")) {
  SetBlockSize(mBlockSize);
  // SetBlockSize swallows a failed allocation, so the capacity tells whether it worked. With a
  // capacity of 0, ProcessInPieces would never advance through a block.
  if (mBufferFrames == 0)
    throw std::bad_alloc();
}

bool IPlugProcessor::IsChannelConnected(ERoute direction, int channel) const {
  if (channel < 0)
    return false;
  if (direction == kInput)
    return channel < kMaxInputChannels && mInputConnected[channel];
  return channel < kMaxOutputChannels && mOutputConnected[channel];
}

void IPlugProcessor::SetSampleRate(double sampleRate) {
  if (std::isfinite(sampleRate) && sampleRate > 0.0)
    mSampleRate.store(sampleRate, std::memory_order_relaxed);
}

void IPlugProcessor::SetBlockSize(int maxFrames) {
  if (maxFrames <= 0)
    return;
  mBlockSize = maxFrames;
  // Longer blocks run in pieces, so a host announcing huge blocks costs no more than this.
  const int frames = std::min(maxFrames, kMaxBufferFrames);
  if (frames == mBufferFrames)
    return;
  // The whole new set is built in locals before the swaps, which cannot fail. Running out of
  // memory halfway therefore leaves the old buffers and their capacity in agreement.
  try {
    std::vector<double> silence(frames, 0.0);
    std::array<std::vector<double>, kMaxInputChannels> inputCopies;
    std::array<std::vector<double>, kMaxOutputChannels> outputBuffers;
    for (auto& buffer : inputCopies)
      buffer.assign(frames, 0.0);
    for (auto& buffer : outputBuffers)
      buffer.assign(frames, 0.0);
    mSilence.swap(silence);
    mInputCopies.swap(inputCopies);
    mOutputBuffers.swap(outputBuffers);
    mBufferFrames = frames;
  } catch (const std::bad_alloc&) {
    // Out of memory: the buffers we have stay, and blocks run in pieces of their size.
  }
}

template <typename T>
void IPlugProcessor::ProcessPiece(const T* const* inputs, int nInputs, T* const* outputs, int nOutputs,
                                  int offset, int nFrames) {
  constexpr bool kWide = std::is_same_v<T, double>;
  sample* in[kMaxInputChannels];
  sample* out[kMaxOutputChannels];

  for (int c = 0; c < kMaxInputChannels; ++c) {
    const T* host = (inputs && c < nInputs) ? inputs[c] : nullptr;
    // Set before ReadsInput is asked about this channel. At that point the flags of later inputs
    // and of the outputs still describe the previous piece.
    mInputConnected[c] = host != nullptr;
    mInputLeftOut[c] = false;
    if (!host) {
      // All unconnected inputs share this one buffer, so a hook that wrote to an input would spoil
      // the silence for the others and for later blocks.
      in[c] = mSilence.data();
    } else if constexpr (kWide) {
      in[c] = const_cast<sample*>(host + offset); // the hook reads its inputs only
    } else if (!ReadsInput(c)) {
      in[c] = mSilence.data(); // widening samples nobody reads would be the conversion's only cost
      mInputLeftOut[c] = true;
    } else {
      std::copy(host + offset, host + offset + nFrames, mInputCopies[c].begin());
      in[c] = mInputCopies[c].data();
    }
  }
  for (int c = 0; c < kMaxOutputChannels; ++c) {
    T* host = (outputs && c < nOutputs) ? outputs[c] : nullptr;
    mOutputConnected[c] = host != nullptr;
    if constexpr (kWide)
      out[c] = host ? host + offset : mOutputBuffers[c].data();
    else
      out[c] = mOutputBuffers[c].data();
  }

  ProcessBlock(in, out, nFrames);

  // Host memory is written only after the hook returns, so 32-bit input and output buffers may
  // overlap. Sinks of unconnected outputs are dropped.
  if constexpr (!kWide) {
    for (int c = 0; c < kMaxOutputChannels; ++c)
      if (mOutputConnected[c])
        for (int i = 0; i < nFrames; ++i)
          outputs[c][offset + i] = static_cast<T>(out[c][i]);
  }
}

template <typename T>
void IPlugProcessor::ProcessInPieces(const T* const* inputs, int nInputs, T* const* outputs, int nOutputs,
                                     int nFrames) {
  ScopedDenormalFlush flush;
  nFrames = std::max(nFrames, 0);
  int offset = 0;
  // The test comes last so that a block of no frames still runs once. With 512-frame buffers, 1000
  // frames run as 512 and 488. 64-bit blocks are cut too, because the silence and sink buffers are
  // no longer than that.
  do {
    int piece = std::min(nFrames - offset, mBufferFrames);
    ProcessPiece(inputs, nInputs, outputs, nOutputs, offset, piece);
    offset += piece;
  } while (offset < nFrames);
}

// The two overloads choose the sample type for the templates, which are defined in this source
// file and so are instantiated here.
void IPlugProcessor::ProcessBuffers(const double* const* inputs, int nInputs, double* const* outputs,
                                    int nOutputs, int nFrames) {
  ProcessInPieces(inputs, nInputs, outputs, nOutputs, nFrames);
}

void IPlugProcessor::ProcessBuffers(const float* const* inputs, int nInputs, float* const* outputs,
                                    int nOutputs, int nFrames) {
  ProcessInPieces(inputs, nInputs, outputs, nOutputs, nFrames);
}

} // namespace iplug
