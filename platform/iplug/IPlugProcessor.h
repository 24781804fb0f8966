#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "iplug/ChannelIO.h"
#include "iplug/IMidiMsg.h"
#include "iplug/IPlugConfig.h"
#include "iplug/IPlugConstants.h"

namespace iplug {

// The processing side of a plug-in: sample rate, block size, which channels the host
// connected, and the hand-over of host buffers to the block hook. The block hook always gets
// kMaxInputChannels inputs and kMaxOutputChannels outputs of 64-bit samples; a channel the
// host did not connect gets a buffer of ours (silence for inputs, a sink for outputs).
class IPlugProcessor {
public:
  // The most frames our own buffers hold; longer blocks are processed in pieces.
  static constexpr int kMaxBufferFrames = 1 << 16;

  // Rates the meters and filters can count in: a host that offers another is refused at set-up.
  static constexpr double kMinSampleRate = 1.0e3;
  static constexpr double kMaxSampleRate = 1.0e7;
  static bool IsUsableSampleRate(double sampleRate) {
    return sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate; // false for NaN
  }

  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor() = default;

  // Audio thread.
  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames) = 0;
  // Main thread, while processing is stopped.
  virtual void OnReset() {}
  virtual void OnActivate(bool /*active*/) {}
  // Audio thread, before the block the message belongs to. A plug-in without MIDI ignores it.
  virtual void ProcessMidiMsg(const IMidiMsg& /*msg*/) {}
  // A host stopped processing, on its main or its audio thread; a new stream follows.
  virtual void OnProcessingStopped() { OnReset(); }
  // Audio thread, before each piece of 32-bit samples: whether the block hook may read the
  // samples of connected input `channel` in it. One it will not read is not widened: the hook
  // gets silence there, and InputsLeftOut says so for the piece.
  virtual bool ReadsInput(int /*channel*/) const { return true; }

  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const { return mBlockSize; }
  // Audio thread: as set for the block being processed.
  bool IsChannelConnected(ERoute direction, int channel) const;
  const std::array<bool, kMaxInputChannels>& InputsConnected() const { return mInputConnected; }
  // Connected inputs the hook gets silence in because it said it would not read them.
  const std::array<bool, kMaxInputChannels>& InputsLeftOut() const { return mInputLeftOut; }
  const std::vector<IOConfig>& GetIOConfigs() const { return mIOConfigs; }

  // Wrapper side, main thread while processing is stopped. SetBlockSize sizes our own
  // buffers for the host's largest block; a non-positive rate or size is ignored.
  void SetSampleRate(double sampleRate);
  void SetBlockSize(int maxFrames);

  // Wrapper side, audio thread. Null entries and channels at or beyond the given counts count
  // as not connected. Blocks longer than our buffers run in consecutive pieces. A block of no
  // frames still reaches the block hook; a negative count is taken as none.
  void ProcessBuffers(const double* const* inputs, int nInputs, double* const* outputs, int nOutputs,
                      int nFrames);
  void ProcessBuffers(const float* const* inputs, int nInputs, float* const* outputs, int nOutputs,
                      int nFrames);

private:
  template <typename T>
  void ProcessInPieces(const T* const* inputs, int nInputs, T* const* outputs, int nOutputs, int nFrames);
  template <typename T>
  void ProcessPiece(const T* const* inputs, int nInputs, T* const* outputs, int nOutputs, int offset,
                    int nFrames);

  std::vector<IOConfig> mIOConfigs;
  std::atomic<double> mSampleRate{48000.0};
  int mBlockSize = 512;                                               // main thread, while stopped
  int mBufferFrames = 0;                                              // capacity of the buffers below
  std::vector<double> mSilence;                                       // never written after sizing
  std::array<std::vector<double>, kMaxInputChannels> mInputCopies;    // 32-bit inputs widened
  std::array<std::vector<double>, kMaxOutputChannels> mOutputBuffers; // sinks and 32-bit outputs
  std::array<bool, kMaxInputChannels> mInputConnected{};              // audio thread
  std::array<bool, kMaxInputChannels> mInputLeftOut{};                // audio thread
  std::array<bool, kMaxOutputChannels> mOutputConnected{};            // audio thread
};

} // namespace iplug
