/*
 * Moves settings into the dialog's lists and back, through the Fill and ActiveId that a subclass
 * supplies. The lists depend on each other in order: the API decides the devices, and the devices
 * decide the channels and rates, so each step reads back the selection made by the one before.
 * Nothing is stored here but the device list of the selected API.
 */
#include "iplug/app/PreferencesForm.h"

#include <cstdlib>

#include "iplug/app/AppAudio.h"
#include "iplug/app/AppMidi.h"
#include "iplug/app/AppShell.h"

namespace iplug {

void PreferencesForm::Load() {
  const AppSettings& settings = mShell.Settings();
  // The API list comes first because FillDevices reads its selection back to know which devices to
  // list.
  Fill(kApi, ApiChoices(settings.audio.api));
  FillDevices(settings.audio);
  Fill(kBufferSize, BufferSizeChoices(settings.audio.bufferSize));
  Fill(kMidiInput, MidiPortChoices(AppMidi::InputPorts(), settings.midi.inputPort));
  Fill(kMidiOutput, MidiPortChoices(AppMidi::OutputPorts(), settings.midi.outputPort));
  Fill(kMidiInputChannel, MidiChannelChoices("all", settings.midi.inputChannel));
  Fill(kMidiOutputChannel, MidiChannelChoices("as sent", settings.midi.outputChannel));
}

void PreferencesForm::ApiChanged() {
  AppSettings::Audio audio = mShell.Settings().audio;
  // `audio.api` still holds the old API here; FillDevices goes by the list's selection instead.
  audio.inputDevice = audio.outputDevice = "";
  FillDevices(audio);
}

void PreferencesForm::DeviceChanged() {
  FillChannelsAndRates(Collect().audio);
}

void PreferencesForm::FillDevices(const AppSettings::Audio& audio) {
  const std::string api = ActiveId(kApi);
  mDevices = AppAudio::ListDevices(api);
  const DeviceChoices lists = DeviceChoicesFor(audio, api, mDevices);
  Fill(kInputDevice, lists.input);
  Fill(kOutputDevice, lists.output);
  FillChannelsAndRates(audio);
}

void PreferencesForm::FillChannelsAndRates(const AppSettings::Audio& audio) {
  const ChannelChoices lists =
      ChannelChoicesFor(audio, ActiveId(kApi), mDevices, ActiveId(kInputDevice), ActiveId(kOutputDevice));
  // The casts rely on the enum's order: kInput1 + 3 must be kInput4, and kOutput1 + 1 must be
  // kOutput2.
  for (int c = 0; c < 4; ++c)
    Fill(static_cast<Field>(kInput1 + c), lists.inputs[c]);
  for (int c = 0; c < 2; ++c)
    Fill(static_cast<Field>(kOutput1 + c), lists.outputs[c]);
  Fill(kSampleRate, lists.sampleRate);
}

AppSettings PreferencesForm::Collect() const {
  // Starting from the settings in force keeps whatever no list shows.
  AppSettings s = mShell.Settings();
  s.audio.api = ActiveId(kApi);
  s.audio.inputDevice = ActiveId(kInputDevice);
  s.audio.outputDevice = ActiveId(kOutputDevice);
  for (int c = 0; c < 4; ++c)
    s.audio.inputChannels[c] = ActiveNumber(static_cast<Field>(kInput1 + c), 0);
  for (int c = 0; c < 2; ++c)
    s.audio.outputChannels[c] = ActiveNumber(static_cast<Field>(kOutput1 + c), 0);
  s.audio.sampleRate = ActiveNumber(kSampleRate, s.audio.sampleRate);
  s.audio.bufferSize = ActiveNumber(kBufferSize, s.audio.bufferSize);
  s.midi.inputPort = ActiveId(kMidiInput);
  s.midi.outputPort = ActiveId(kMidiOutput);
  s.midi.inputChannel = ActiveNumber(kMidiInputChannel, 0);
  s.midi.outputChannel = ActiveNumber(kMidiOutputChannel, 0);
  return s;
}

// The fallback serves only a list with no selection or an empty id; "0" is a real value and comes
// back as 0.
int PreferencesForm::ActiveNumber(Field field, int fallback) const {
  const std::string id = ActiveId(field);
  return id.empty() ? fallback : std::atoi(id.c_str());
}

} // namespace iplug
