/*
 * Runs the standalone program around one plug-in: Start creates it, reads the settings and opens
 * the devices, Idle watches the stream, and Stop closes, saves and destroys in that order. Start,
 * Apply and a changed buffer size all go through OpenDevices, which closes what is open, matches
 * the settings with the devices present and opens MIDI before audio. After a successful opening
 * the settings hold the values in use, and Stop writes them to the file.
 */
#include "iplug/app/AppShell.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "iplug/app/AudioDeviceChoice.h"

namespace iplug {

namespace {

void Report(const std::string& product, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", product.c_str(), text.c_str());
}

} // namespace

AppShell::AppShell(std::string settingsPath) : mSettingsPath(std::move(settingsPath)) {}

AppShell::~AppShell() {
  Stop();
}

bool AppShell::Start(std::mutex& creationLock, const PluginFactory& factory, IAppUI& ui) {
  mUI = &ui;
  try {
    std::lock_guard<std::mutex> lock(creationLock);
    mPlugin = factory(PluginCreationInfo{this});
  } catch (const std::exception& e) {
    Report("app", std::string("the plug-in could not be created: ") + e.what());
    return false;
  }
  if (!mPlugin) {
    Report("app", "the plug-in could not be created");
    return false;
  }
  mProductName = mPlugin->GetConfig().productName;
  mSettings = ReadSettingsFile(mSettingsPath);
  OpenDevices();
  return true;
}

AppShell::Opened AppShell::OpenDevices() {
  CloseDevices();
  // A stored API is kept even without devices (a sound server not running yet); without one,
  // the first API that has a device, as RtAudio itself picks.
  const std::vector<std::string> apis = AppAudio::CompiledApis();
  std::string api;
  std::vector<AudioDeviceInfo> devices;
  if (std::find(apis.begin(), apis.end(), mSettings.audio.api) != apis.end()) {
    api = mSettings.audio.api;
    devices = AppAudio::ListDevices(api);
  } else {
    for (const std::string& candidate : apis) {
      devices = AppAudio::ListDevices(candidate);
      if (!devices.empty()) {
        api = candidate;
        break;
      }
    }
    if (api.empty() && !apis.empty())
      api = apis.front();
  }

  // The choice points into `devices`, so that list must stay unchanged until the last use of the
  // choice below.
  const AudioStreamChoice choice = ChooseAudioStream(mSettings.audio, api, devices);
  if (!choice.Usable()) {
    Report(mProductName, "no usable audio device for the " + (api.empty() ? "default" : api) + " API");
    AskForDevice();
    return Opened::kNoDevice;
  }

  std::string midiError;
  // MIDI comes first because the stream is handed its queue; a port that fails is reported and the
  // audio is still tried.
  mMidi.Open(mSettings.midi, mProductName, midiError);
  if (!midiError.empty())
    Report(mProductName, midiError);

  std::string error;
  if (!mAudio.Open(choice, *mPlugin, mProductName, &mMidi.InputQueue(), error)) {
    Report(mProductName, "the audio stream did not open: " + error);
    mMidi.Close();
    return Opened::kFailed;
  }
  // What runs now is what the file keeps.
  mSettings.audio.api = choice.api;
  mSettings.audio.inputDevice = choice.input ? choice.input->name : "";
  mSettings.audio.outputDevice = choice.output->name;
  mSettings.audio.inputChannels = choice.inputChannels;
  mSettings.audio.outputChannels = choice.outputChannels;
  mSettings.audio.sampleRate = mAudio.StreamSampleRate();
  // A JACK server runs its own size whatever was asked.
  mSettings.audio.bufferSize = mAudio.StreamBufferFrames();
  return Opened::kYes;
}

void AppShell::AskForDevice() {
  // The callback runs after this function has returned, so it captures the UI pointer and not the
  // shell; the UI must still exist then.
  IAppUI* ui = mUI;
  mUI->ShowMessageBox(kNoDeviceTitle, kNoDeviceText, [ui] { ui->ShowPreferences(); });
}

void AppShell::CloseDevices() {
  mAudio.Close();
  mMidi.Close();
}

void AppShell::Idle() {
  if (!mPlugin)
    return;
  mPlugin->AppIdle();
  std::string reason;
  switch (mAudio.Poll(reason)) {
  case AppAudio::StreamChange::kNone:
    break;
  case AppAudio::StreamChange::kBufferSizeChanged:
    // A stream opens at the size the device runs at now: follow it at once, without the user.
    switch (OpenDevices()) {
    case Opened::kYes:
      Report(mProductName,
             reason + "; the stream now runs at " + std::to_string(mAudio.StreamBufferFrames()) + " frames");
      break;
    // OpenDevices has written only to stderr in this case, so the box is shown here; for kNoDevice
    // it has already shown it.
    case Opened::kFailed:
      Report(mProductName,
             "the audio stream stopped (" + reason + ") and did not open again at the new size");
      AskForDevice();
      break;
    case Opened::kNoDevice:
      break;
    }
    break;
  case AppAudio::StreamChange::kLost:
    Report(mProductName, "the audio stream was lost (" + reason + "); choose a device in Preferences");
    CloseDevices();
    AskForDevice();
    break;
  }
}

bool AppShell::Apply(const AppSettings& settings) {
  if (!mPlugin)
    return false;
  // Stored before the opening is tried, so a choice that fails stays in the settings and is saved
  // by Stop unless a later one replaces it.
  mSettings = settings;
  return OpenDevices() == Opened::kYes;
}

void AppShell::Stop() {
  if (mStopped)
    return;
  mStopped = true;
  CloseDevices();
  // Without a plug-in the settings file was never read, and saving would replace it with defaults.
  if (mPlugin) {
    std::string error;
    if (!WriteSettingsFile(mSettingsPath, mSettings, error))
      Report(mProductName, "the settings were not saved: " + error);
  }
  // Comes last, since the stream uses the plug-in until the devices are closed.
  mPlugin.reset();
}

} // namespace iplug
