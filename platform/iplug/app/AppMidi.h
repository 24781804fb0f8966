#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iplug/app/AppAudio.h"
#include "iplug/app/AppSettings.h"

class RtMidiIn;
class RtMidiOut;

namespace iplug {

// The shell's MIDI ports, opened and closed with the audio stream. Incoming short messages of
// the chosen channel go into a lock-free queue that the stream drains before each block, so
// RtMidi's thread never waits for the audio thread nor the other way round. Main thread.
class AppMidi {
public:
  AppMidi();
  ~AppMidi();
  AppMidi(const AppMidi&) = delete;
  AppMidi& operator=(const AppMidi&) = delete;

  static std::vector<std::string> InputPorts();
  static std::vector<std::string> OutputPorts();

  // Opens the ports named in `settings` (an empty name or one that is gone opens nothing).
  // Failures are described in `error`; the ports that did open stay open.
  void Open(const AppSettings::Midi& settings, const std::string& clientName, std::string& error);
  void Close();

  AppAudio::MidiQueue& InputQueue() { return mQueue; }

  // What reaches the plug-in of one incoming message: short messages only (system exclusive
  // and longer are dropped), channel messages only of inputChannel (1 to 16; 0 takes all).
  static bool Accept(const unsigned char* bytes, size_t size, int inputChannel, IMidiMsg& msg);
  bool InputOpen() const { return mIn != nullptr; }
  bool OutputOpen() const { return mOut != nullptr; }

private:
  static void OnMessage(double timeStamp, std::vector<unsigned char>* message, void* userData);

  std::unique_ptr<RtMidiIn> mIn;
  std::unique_ptr<RtMidiOut> mOut;
  AppAudio::MidiQueue mQueue; // RtMidi's thread pushes, the audio thread pops
  int mInputChannel = 0;      // written before the port opens
};

} // namespace iplug
