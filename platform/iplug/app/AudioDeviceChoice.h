#pragma once

#include <array>
#include <string>
#include <vector>

#include "iplug/app/AppSettings.h"

namespace iplug {

// One audio device as the device library lists it.
struct AudioDeviceInfo {
  unsigned id = 0; // the library's index, valid until the list changes
  std::string name;
  int inputChannels = 0;
  int outputChannels = 0;
  std::vector<int> sampleRates; // empty when the device does not say
  int preferredSampleRate = 0;
  bool isDefaultInput = false;
  bool isDefaultOutput = false;
};

// What a stream is opened with once the settings met the devices that are there.
struct AudioStreamChoice {
  std::string api;
  const AudioDeviceInfo* input = nullptr; // null: no input device, the plug-in gets silence
  const AudioDeviceInfo* output = nullptr;
  std::array<int, 4> inputChannels{}; // device channel from 1, or 0 for none
  std::array<int, 2> outputChannels{};
  int sampleRate = 48000;
  int bufferSize = 64;

  // A stream needs somewhere to play.
  bool Usable() const { return output && (outputChannels[0] > 0 || outputChannels[1] > 0); }
};

// Meets the stored choice with the devices of `api`: names that are gone, and empty ones, give
// the API's default devices; channels the device does not have are left unconnected (the
// defaults then take the device's first channels); a sample rate the devices cannot run gives
// the output device's preferred rate. The result points into `devices`.
AudioStreamChoice ChooseAudioStream(const AppSettings::Audio& stored, const std::string& api,
                                    const std::vector<AudioDeviceInfo>& devices);

// Sample rates both devices can run, for the preferences; the common rates when neither says.
std::vector<int> CommonSampleRates(const AudioDeviceInfo* input, const AudioDeviceInfo* output);

} // namespace iplug
