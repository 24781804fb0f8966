#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "iplug/IMidiMsg.h"
#include "iplug/IPlugQueue.h"
#include "iplug/app/AudioDeviceChoice.h"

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
  // Aborts and closes the stream; nothing when none is open. Afterwards no callback touches
  // the plug-in or the MIDI queue.
  void Close();
  bool IsOpen() const { return mStream != nullptr; }

  enum class StreamChange {
    kNone,
    kLost,              // an error reported during the stream, the library closing it, or no
                        // callback for about a second
    kBufferSizeChanged, // the device now runs at another size, which a new stream takes
  };
  // Window thread, on its idle timer. Anything but kNone closes the stream, says why in
  // `reason`, and lets the plug-in and the MIDI queue go; each change is told once.
  StreamChange Poll(std::string& reason);

  int StreamSampleRate() const { return mSampleRate; }
  int StreamBufferFrames() const { return mBufferFrames; }

private:
  struct Stream;
  static int Callback(void* outputBuffer, void* inputBuffer, unsigned nFrames, double streamTime,
                      unsigned status, void* userData);
  static void Shut(Stream& stream);

  std::unique_ptr<Stream> mStream;
  // A lost stream that RtAudio is closing on a thread of its own: kept until it has.
  std::unique_ptr<Stream> mDying;
  int mDyingIdleCalls = 0;
  int mSampleRate = 0, mBufferFrames = 0;
};

} // namespace iplug
