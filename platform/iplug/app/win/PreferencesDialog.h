#pragma once

#include <map>
#include <string>
#include <vector>
#include <windows.h>

#include "iplug/app/AppSettings.h"
#include "iplug/app/AudioDeviceChoice.h"
#include "iplug/app/PreferencesChoices.h"

namespace iplug {

class AppShell;

// The Preferences dialog from the program's resources: audio API, devices, channels, rate and
// buffer size as the chosen devices offer them, and the MIDI ports and channels. Apply reopens
// the devices with the choice, OK applies and closes, Cancel closes and changes nothing. Modal:
// its loop still hands the window's timer on, so the shell's idle work and audio go on.
// Window thread.
class PreferencesDialog {
public:
  PreferencesDialog(HINSTANCE instance, AppShell& shell) : mInstance(instance), mShell(shell) {}
  PreferencesDialog(const PreferencesDialog&) = delete;
  PreferencesDialog& operator=(const PreferencesDialog&) = delete;

  // Shows the dialog with the settings now in force until OK or Cancel.
  void Run(HWND owner);
  // The dialog's window while it is up, else null.
  HWND Window() const { return mDialog; }

private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int control, int notification);

  void Load(const AppSettings& settings);
  void FillDevices(const AppSettings::Audio& audio);
  void FillChannelsAndRates(const AppSettings::Audio& audio);
  AppSettings Collect() const;

  void Fill(int control, const ChoiceList& list);
  std::string ActiveId(int control) const;
  int ActiveNumber(int control, int fallback) const;

  const HINSTANCE mInstance;
  AppShell& mShell;
  HWND mDialog = nullptr;
  std::map<int, std::vector<std::string>> mIds; // each list's ids, in the order shown
  std::vector<AudioDeviceInfo> mDevices;        // of the API now selected
};

} // namespace iplug
