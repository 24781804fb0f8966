#pragma once

#include <string>
#include <utility>
#include <vector>

#include "iplug/app/AppSettings.h"
#include "iplug/app/AudioDeviceChoice.h"

namespace iplug {

// What the Preferences dialog offers, apart from any toolkit: each list's entries (an id that
// the settings keep, a label the user reads) and the one to select, chosen as the shell itself
// would choose, so that defaults show as what they are. Window thread.
struct ChoiceList {
  std::vector<std::pair<std::string, std::string>> entries; // id, label
  std::string active;                                       // an id; the first entry if none fits
};

ChoiceList ApiChoices(const std::string& active);
// With `active` among them, where it is none of the usual sizes.
ChoiceList BufferSizeChoices(int active);
ChoiceList MidiPortChoices(const std::vector<std::string>& ports, const std::string& active);
// 0 comes first, under zeroLabel ("all" for input, "as sent" for output), then 1 to 16.
ChoiceList MidiChannelChoices(const char* zeroLabel, int active);

struct DeviceChoices {
  ChoiceList input;  // "none" first
  ChoiceList output; // "none" alone when there is no output device
};
DeviceChoices DeviceChoicesFor(const AppSettings::Audio& audio, const std::string& api,
                               const std::vector<AudioDeviceInfo>& devices);

struct ChannelChoices {
  ChoiceList inputs[4];
  ChoiceList outputs[2];
  ChoiceList sampleRate;
};
// For the devices now selected by name (empty or unknown: none).
ChannelChoices ChannelChoicesFor(const AppSettings::Audio& audio, const std::string& api,
                                 const std::vector<AudioDeviceInfo>& devices, const std::string& inputName,
                                 const std::string& outputName);

} // namespace iplug
