/*
 * Matches the stored device names, channels and sample rate with a list of devices to settle what
 * a stream is opened with. ChooseAudioStream finds the two devices first, since the channel and
 * rate checks depend on them, and keeps stored values where the devices allow. The buffer size
 * passes through unchecked.
 */
#include "iplug/app/AudioDeviceChoice.h"

#include <algorithm>

namespace iplug {

namespace {

// Tries the named device, then the default one, then the first in the list, passing over those
// without channels in the wanted direction. Null means that no device has such channels. The
// result points into `devices`, so the vector must outlive it.
const AudioDeviceInfo* FindDevice(const std::vector<AudioDeviceInfo>& devices, const std::string& name,
                                  bool wantInput) {
  auto channels = [wantInput](const AudioDeviceInfo& d) {
    return wantInput ? d.inputChannels : d.outputChannels;
  };
  if (!name.empty())
    for (const AudioDeviceInfo& d : devices)
      if (d.name == name && channels(d) > 0)
        return &d;
  for (const AudioDeviceInfo& d : devices)
    if ((wantInput ? d.isDefaultInput : d.isDefaultOutput) && channels(d) > 0)
      return &d;
  for (const AudioDeviceInfo& d : devices)
    if (channels(d) > 0)
      return &d;
  return nullptr;
}

// Stored channels within the device; when none of them is, the device's first channels.
template <size_t N> std::array<int, N> FitChannels(const std::array<int, N>& stored, int deviceChannels) {
  // A two-channel device turns stored {1, 2, 3, 4} into {1, 2, 0, 0}. Stored {5, 6} becomes {0, 0}
  // there and so falls back to {1, 2}.
  std::array<int, N> fitted{};
  bool any = false;
  for (size_t c = 0; c < N; ++c) {
    fitted[c] = stored[c] <= deviceChannels ? stored[c] : 0;
    any = any || fitted[c] > 0;
  }
  if (!any)
    for (size_t c = 0; c < N; ++c)
      fitted[c] = static_cast<int>(c) < deviceChannels ? static_cast<int>(c) + 1 : 0;
  return fitted;
}

bool Runs(const AudioDeviceInfo* d, int rate) {
  // A missing device, or one that lists no rates, rules out no rate.
  return !d || d->sampleRates.empty() ||
         std::find(d->sampleRates.begin(), d->sampleRates.end(), rate) != d->sampleRates.end();
}

} // namespace

std::vector<int> CommonSampleRates(const AudioDeviceInfo* input, const AudioDeviceInfo* output) {
  static const int kCommon[] = {44100, 48000, 88200, 96000, 176400, 192000};
  std::vector<int> candidates;
  for (const AudioDeviceInfo* d : {output, input})
    if (d)
      candidates.insert(candidates.end(), d->sampleRates.begin(), d->sampleRates.end());
  if (candidates.empty())
    candidates.assign(std::begin(kCommon), std::end(kCommon));
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // An output with 44100 and 48000 and an input with 48000 and 96000 leave just 48000. Lists that
  // share no rate give an empty result.
  std::vector<int> rates;
  for (int r : candidates)
    if (Runs(input, r) && Runs(output, r))
      rates.push_back(r);
  return rates;
}

AudioStreamChoice ChooseAudioStream(const AppSettings::Audio& stored, const std::string& api,
                                    const std::vector<AudioDeviceInfo>& devices) {
  AudioStreamChoice choice;
  choice.api = api;
  choice.input = FindDevice(devices, stored.inputDevice, true);
  choice.output = FindDevice(devices, stored.outputDevice, false);
  if (choice.input)
    choice.inputChannels = FitChannels(stored.inputChannels, choice.input->inputChannels);
  if (choice.output)
    choice.outputChannels = FitChannels(stored.outputChannels, choice.output->outputChannels);
  choice.bufferSize = stored.bufferSize;
  choice.sampleRate = stored.sampleRate;
  // The output's preferred rate is taken only if the input runs it too; otherwise the lowest
  // common rate is used, and with no common rate the stored one stays.
  if (!Runs(choice.input, choice.sampleRate) || !Runs(choice.output, choice.sampleRate)) {
    const std::vector<int> rates = CommonSampleRates(choice.input, choice.output);
    const int preferred = choice.output ? choice.output->preferredSampleRate : 0;
    if (std::find(rates.begin(), rates.end(), preferred) != rates.end())
      choice.sampleRate = preferred;
    else if (!rates.empty())
      choice.sampleRate = rates.front();
  }
  return choice;
}

} // namespace iplug
