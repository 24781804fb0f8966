#pragma once

#include <gtk/gtk.h>
#include <string>

#include "iplug/app/PreferencesForm.h"

namespace iplug {

// The Preferences dialog: audio API, devices, channels, rate and buffer size as the chosen
// devices offer them, and the MIDI ports and channels. Apply reopens the devices with the
// choice, OK applies and closes, Cancel closes and changes nothing. It runs in the program's
// main loop like any window (no loop of its own). Window thread.
class PreferencesDialog : private PreferencesForm {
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

  void LoadLists();
  void Fill(Field field, const ChoiceList& list) override;
  std::string ActiveId(Field field) const override;

  GtkWidget* mDialog = nullptr;
  GtkWidget* mLists[kFieldCount] = {};
  bool mFilling = false; // change signals while we fill the lists are ours
};

} // namespace iplug
