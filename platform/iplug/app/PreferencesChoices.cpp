/*
 * Turns settings and device lists into the entries and the selected id of each Preferences list,
 * without touching a widget. The device, channel and rate lists take their selection from
 * ChooseAudioStream, so they show what would really be opened and not just what the settings say.
 * Numbers travel as decimal text, and an empty id stands for no device or port.
 */
#include "iplug/app/PreferencesChoices.h"

#include <algorithm>

#include "iplug/app/AppAudio.h"

namespace iplug {

namespace {

const int kBufferSizes[] = {32, 64, 128, 256, 512, 1024, 2048};

// A null zeroLabel leaves out the 0 entry. When `to` is below `from` no numbers are added, so a
// device with no channels offers only the zero entry.
ChoiceList Numbers(int from, int to, const char* zeroLabel, int active) {
  ChoiceList list;
  if (zeroLabel)
    list.entries.emplace_back("0", zeroLabel);
  for (int n = from; n <= to; ++n)
    list.entries.emplace_back(std::to_string(n), std::to_string(n));
  list.active = std::to_string(active);
  return list;
}

// The result points into `devices`, so it holds only while that vector is unchanged. Of two
// devices with one name the first is found.
const AudioDeviceInfo* Named(const std::vector<AudioDeviceInfo>& devices, const std::string& name) {
  for (const AudioDeviceInfo& d : devices)
    if (d.name == name)
      return &d;
  return nullptr;
}

} // namespace

ChoiceList ApiChoices(const std::string& active) {
  ChoiceList list;
  for (const std::string& api : AppAudio::CompiledApis())
    list.entries.emplace_back(api, AppAudio::ApiDisplayName(api));
  list.active = active;
  return list;
}

ChoiceList BufferSizeChoices(int active) {
  // The size the stream runs at is listed even where it is none of ours (a JACK server's).
  std::vector<int> sizes(std::begin(kBufferSizes), std::end(kBufferSizes));
  // Inserting at the upper bound keeps the sizes ascending: 480 lands between 256 and 512, and
  // 4096 goes to the end.
  if (std::find(sizes.begin(), sizes.end(), active) == sizes.end())
    sizes.insert(std::upper_bound(sizes.begin(), sizes.end(), active), active);
  ChoiceList list;
  for (int size : sizes)
    list.entries.emplace_back(std::to_string(size), std::to_string(size));
  list.active = std::to_string(active);
  return list;
}

ChoiceList MidiPortChoices(const std::vector<std::string>& ports, const std::string& active) {
  ChoiceList list;
  list.entries.emplace_back("", "none");
  for (const std::string& port : ports)
    list.entries.emplace_back(port, port);
  list.active = active;
  return list;
}

ChoiceList MidiChannelChoices(const char* zeroLabel, int active) {
  return Numbers(1, 16, zeroLabel, active);
}

DeviceChoices DeviceChoicesFor(const AppSettings::Audio& audio, const std::string& api,
                               const std::vector<AudioDeviceInfo>& devices) {
  const AudioStreamChoice choice = ChooseAudioStream(audio, api, devices);
  DeviceChoices lists;
  lists.input.entries.emplace_back("", "none");
  for (const AudioDeviceInfo& d : devices) {
    if (d.inputChannels > 0)
      lists.input.entries.emplace_back(d.name, d.name);
    if (d.outputChannels > 0)
      lists.output.entries.emplace_back(d.name, d.name);
  }
  // "none" is offered for output only when no device can play, unlike input, where it is a choice
  // at any time.
  if (lists.output.entries.empty())
    lists.output.entries.emplace_back("", "none");
  lists.input.active = choice.input ? choice.input->name : "";
  lists.output.active = choice.output ? choice.output->name : "";
  return lists;
}

ChannelChoices ChannelChoicesFor(const AppSettings::Audio& audio, const std::string& api,
                                 const std::vector<AudioDeviceInfo>& devices, const std::string& inputName,
                                 const std::string& outputName) {
  const AudioDeviceInfo* input = Named(devices, inputName);
  const AudioDeviceInfo* output = Named(devices, outputName);
  // The names selected in the lists replace those in the settings, so channels and rate are chosen
  // for what the user sees now. An unknown name becomes empty.
  AppSettings::Audio wanted = audio;
  wanted.inputDevice = input ? input->name : "";
  wanted.outputDevice = output ? output->name : "";
  const AudioStreamChoice choice = ChooseAudioStream(wanted, api, devices);
  ChannelChoices lists;
  // Without an input device the list holds just "none", and the active id is forced to 0 to match
  // it.
  for (int c = 0; c < 4; ++c)
    lists.inputs[c] =
        Numbers(1, input ? input->inputChannels : 0, "none", input ? choice.inputChannels[c] : 0);
  for (int c = 0; c < 2; ++c)
    lists.outputs[c] = Numbers(1, output ? output->outputChannels : 0, "none", choice.outputChannels[c]);
  for (int rate : CommonSampleRates(input, output))
    lists.sampleRate.entries.emplace_back(std::to_string(rate), std::to_string(rate) + " Hz");
  lists.sampleRate.active = std::to_string(choice.sampleRate);
  return lists;
}

} // namespace iplug
