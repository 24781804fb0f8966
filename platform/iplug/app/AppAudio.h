#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "iplug/IMidiMsg.h"
#include "iplug/IPlugQueue.h"
#include "iplug/app/AudioDeviceChoice.h"
#include "iplug/app/BlockCutter.h"

class RtAudio;

namespace iplug {

class IPlugAPP;

// The shell's audio device: one duplex RtAudio stream of non-interleaved 64-bit samples that
// feeds the plug-in in blocks of BlockCutter::kBlockFrames. Every RtAudio error stops here:
// calls answer with false and a reason, errors during a stream raise a flag the window thread
// polls. Main thread, except the stream callback.
class AppAudio {
public:
  using MidiQueue = IPlugQueue<IMidiMsg, 256>;

  AppAudio();
  ~AppAudio();
  AppAudio(const AppAudio&) = delete;
  AppAudio& operator=(const AppAudio&) = delete;

  // The APIs this RtAudio was built with, in its order of preference, by short name.
  static std::vector<std::string> CompiledApis();
  static std::string ApiDisplayName(const std::string& api);
  // The devices of one API; empty when it has none or cannot be asked.
  static std::vector<AudioDeviceInfo> ListDevices(const std::string& api);

  // Opens and starts a stream on `choice` that runs `plugin`, named streamName (JACK shows it
  // as the client's name). midiIn, when given, is drained before every block.
  bool Open(const AudioStreamChoice& choice, IPlugAPP& plugin, const std::string& streamName,
            MidiQueue* midiIn, std::string& error);
  // Aborts and closes the stream; nothing when none is open.
  void Close();
  bool IsOpen() const { return mRtAudio != nullptr; }

  // Window thread, on its idle timer: true once the running stream was lost (an error
  // reported during the stream, the library closing it, or no callback for about a second),
  // with the reason. Each loss is told once.
  bool CheckLost(std::string& reason);

  int StreamSampleRate() const { return mSampleRate; }
  int StreamBufferFrames() const { return mBufferFrames; }

private:
  static int Callback(void* outputBuffer, void* inputBuffer, unsigned nFrames, double streamTime,
                      unsigned status, void* userData);
  void RunCallback(double* output, double* input, int nFrames);

  std::unique_ptr<RtAudio> mRtAudio;
  IPlugAPP* mPlugin = nullptr;  // set while a stream is open
  MidiQueue* mMidiIn = nullptr; // likewise
  BlockCutter mCutter;          // audio thread while the stream runs
  // Where each plug-in channel sits in the device buffers, or -1.
  std::array<int, kMaxInputChannels> mInputSlot{};
  std::array<int, kMaxOutputChannels> mOutputSlot{};
  int mDeviceInputs = 0, mDeviceOutputs = 0; // channels in the device buffers
  int mSampleRate = 0, mBufferFrames = 0;

  std::atomic<unsigned> mCallbacks{0}; // written by the stream callback, read at idle
  unsigned mLastCallbacks = 0;         // window thread
  int mIdleWithoutCallback = 0;        // window thread
  bool mLostTold = false;              // window thread
};

} // namespace iplug
