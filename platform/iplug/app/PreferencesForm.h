#pragma once

#include <string>
#include <vector>

#include "iplug/app/AppSettings.h"
#include "iplug/app/AudioDeviceChoice.h"
#include "iplug/app/PreferencesChoices.h"

namespace iplug {

class AppShell;

// What every Preferences dialog does with its lists, whatever the toolkit: which list holds
// which setting, what fills each as the choice above it changes, and the settings read back.
// A dialog names its lists by Field and supplies the two calls on them. Window thread.
class PreferencesForm {
public:
  enum Field {
    kApi,
    kInputDevice,
    kOutputDevice,
    kInput1, // the main pair, then the sidechain's
    kInput2,
    kInput3,
    kInput4,
    kOutput1,
    kOutput2,
    kSampleRate,
    kBufferSize,
    kMidiInput,
    kMidiOutput,
    kMidiInputChannel,
    kMidiOutputChannel,
    kFieldCount
  };

  explicit PreferencesForm(AppShell& shell) : mShell(shell) {}
  virtual ~PreferencesForm() = default;

protected:
  // Every list from the settings now in force.
  void Load();
  // Another API has other devices: the lists show its defaults.
  void ApiChanged();
  // The channels and rates that the devices now selected offer.
  void DeviceChanged();
  // What Apply and OK hand the shell: the settings in force with the lists' choices.
  AppSettings Collect() const;

  AppShell& Shell() const { return mShell; }

private:
  // Replaces a list's entries and selects its active one, or the first when that is not among them.
  virtual void Fill(Field field, const ChoiceList& list) = 0;
  // The id of the entry selected; empty with none.
  virtual std::string ActiveId(Field field) const = 0;

  void FillDevices(const AppSettings::Audio& audio);
  void FillChannelsAndRates(const AppSettings::Audio& audio);
  int ActiveNumber(Field field, int fallback) const;

  AppShell& mShell;
  std::vector<AudioDeviceInfo> mDevices; // of the API now selected
};

} // namespace iplug
