#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "iplug/app/PreferencesForm.h"

namespace iplug {

// The Preferences dialog from the program's resources: audio API, devices, channels, rate and
// buffer size as the chosen devices offer them, and the MIDI ports and channels. Apply reopens
// the devices with the choice, OK applies and closes, Cancel closes and changes nothing. Modal:
// its loop still hands the window's timer on, so the shell's idle work and audio go on.
// Window thread.
class PreferencesDialog : private PreferencesForm {
public:
  PreferencesDialog(HINSTANCE instance, AppShell& shell) : PreferencesForm(shell), mInstance(instance) {}
  PreferencesDialog(const PreferencesDialog&) = delete;
  PreferencesDialog& operator=(const PreferencesDialog&) = delete;

  // Shows the dialog with the settings now in force until OK or Cancel.
  void Run(HWND owner);
  // The dialog's window while it is up, else null.
  HWND Window() const { return mDialog; }

private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int control, int notification);

  void Fill(Field field, const ChoiceList& list) override;
  std::string ActiveId(Field field) const override;

  const HINSTANCE mInstance;
  HWND mDialog = nullptr;
  std::vector<std::string> mIds[kFieldCount]; // each list's ids, in the order shown
};

} // namespace iplug
