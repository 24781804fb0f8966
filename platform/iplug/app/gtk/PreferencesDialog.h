#pragma once

#include <gtk/gtk.h>
#include <string>
#include <vector>

#include "iplug/app/AppSettings.h"
#include "iplug/app/AudioDeviceChoice.h"

namespace iplug {

class AppShell;

// The Preferences dialog: audio API, devices, channels, rate and buffer size as the chosen
// devices offer them, and the MIDI ports and channels. Apply reopens the devices with the
// choice, OK applies and closes, Cancel closes and changes nothing. It runs in the program's
// main loop like any window (no loop of its own). Window thread.
class PreferencesDialog {
public:
  PreferencesDialog(GtkWindow* parent, AppShell& shell);
  ~PreferencesDialog();
  PreferencesDialog(const PreferencesDialog&) = delete;
  PreferencesDialog& operator=(const PreferencesDialog&) = delete;

  // Shows the dialog with the settings now in force, or brings it to the front.
  void Present();
  bool Visible() const;

private:
  static void OnResponse(GtkDialog* dialog, int response, gpointer self);
  static void OnApiChanged(GtkComboBox* combo, gpointer self);
  static void OnDeviceChanged(GtkComboBox* combo, gpointer self);

  void Load(const AppSettings& settings);
  void FillDevices(const AppSettings::Audio& audio);
  void FillChannelsAndRates(const AppSettings::Audio& audio);
  AppSettings Collect() const;

  AppShell& mShell;
  GtkWidget* mDialog = nullptr;
  GtkWidget* mApi = nullptr;
  GtkWidget* mInputDevice = nullptr;
  GtkWidget* mOutputDevice = nullptr;
  GtkWidget* mInputChannels[4] = {};
  GtkWidget* mOutputChannels[2] = {};
  GtkWidget* mSampleRate = nullptr;
  GtkWidget* mBufferSize = nullptr;
  GtkWidget* mMidiInput = nullptr;
  GtkWidget* mMidiOutput = nullptr;
  GtkWidget* mMidiInputChannel = nullptr;
  GtkWidget* mMidiOutputChannel = nullptr;
  std::vector<AudioDeviceInfo> mDevices; // of the API now selected
  bool mFilling = false;                 // change signals while we fill the lists are ours
};

} // namespace iplug
