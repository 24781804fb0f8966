/*
 * Shows the preferences form as a modal dialog built from the program's resources. Run blocks
 * until the dialog ends, while DialogProc finds the object in the dialog's user data and hands
 * commands to OnCommand. Fill puts a field's choices in its combo box and keeps their ids in mIds;
 * ActiveId turns the selected position back into an id. Both need mDialog, which is set only while
 * the dialog is up.
 */
#include "iplug/app/win/PreferencesDialog.h"

#include "iplug/app/AppShell.h"
#include "iplug/app/win/AppResourceIds.h"
#include "iplug/win/WideText.h"

namespace iplug {

namespace {

// The resource script's list for each of the form's fields.
const int kControls[PreferencesForm::kFieldCount] = {IDC_AUDIO_API,
                                                     IDC_INPUT_DEVICE,
                                                     IDC_OUTPUT_DEVICE,
                                                     IDC_INPUT_1,
                                                     IDC_INPUT_2,
                                                     IDC_INPUT_3,
                                                     IDC_INPUT_4,
                                                     IDC_OUTPUT_1,
                                                     IDC_OUTPUT_2,
                                                     IDC_SAMPLE_RATE,
                                                     IDC_BUFFER_SIZE,
                                                     IDC_MIDI_INPUT,
                                                     IDC_MIDI_OUTPUT,
                                                     IDC_MIDI_INPUT_CHANNEL,
                                                     IDC_MIDI_OUTPUT_CHANNEL};

} // namespace

void PreferencesDialog::Run(HWND owner) {
  if (mDialog)
    return;
  DialogBoxParamW(mInstance, MAKEINTRESOURCEW(IDD_PREFERENCES), owner, &PreferencesDialog::DialogProc,
                  reinterpret_cast<LPARAM>(this));
  // Cleared however the dialog ended, or if it could not be made, so that Run can open it again.
  mDialog = nullptr;
}

INT_PTR CALLBACK PreferencesDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<PreferencesDialog*>(lParam);
    // Set here because DialogBoxParamW does not return until the dialog closes, and before Load
    // because Fill and ActiveId reach their controls through it.
    self->mDialog = dialog;
    self->Load();
    return TRUE;
  }
  // Some messages, such as WM_SETFONT, come before WM_INITDIALOG, when no object is stored yet.
  auto* self = reinterpret_cast<PreferencesDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self)
    return FALSE;
  if (message == WM_COMMAND) {
    self->OnCommand(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  if (message == WM_CLOSE) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

void PreferencesDialog::OnCommand(int control, int notification) {
  switch (control) {
  case IDOK:
  case IDC_APPLY:
    // The choice is collected while the controls still exist, and a message box raised by Apply
    // can still appear over the dialog.
    Shell().Apply(Collect());
    if (control == IDOK)
      EndDialog(mDialog, IDOK);
    break;
  case IDCANCEL:
    EndDialog(mDialog, IDCANCEL);
    break;
  case IDC_AUDIO_API:
    // Windows sends CBN_SELCHANGE for the user's choice but not for CB_SETCURSEL, so Fill does not
    // set off these handlers.
    if (notification == CBN_SELCHANGE)
      ApiChanged();
    break;
  case IDC_INPUT_DEVICE:
  case IDC_OUTPUT_DEVICE:
    if (notification == CBN_SELCHANGE)
      DeviceChanged();
    break;
  default:
    break;
  }
}

void PreferencesDialog::Fill(Field field, const ChoiceList& list) {
  // kControls is indexed by field, so its order must follow the form's fields and not the resource
  // numbers: MIDI output (232) stands before the MIDI input channel (231).
  const HWND combo = GetDlgItem(mDialog, kControls[field]);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  std::vector<std::string>& ids = mIds[field];
  ids.clear();
  // The first entry is the fallback when list.active matches none; -1 leaves an empty list without
  // a selection. With ids a, b, c and b active, ids holds one element when b is reached, so active
  // becomes 1.
  int active = list.entries.empty() ? -1 : 0;
  for (const auto& [id, label] : list.entries) {
    if (id == list.active)
      active = static_cast<int>(ids.size());
    ids.push_back(id);
    // Each label must land at the same position as its id in mIds, which holds only while the
    // combo box does not sort its entries.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(label).c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(active), 0);
  EnableWindow(combo, !list.entries.empty());
}

std::string PreferencesDialog::ActiveId(Field field) const {
  const std::vector<std::string>& ids = mIds[field];
  const LRESULT index = SendDlgItemMessageW(mDialog, kControls[field], CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected, which comes back as an empty id.
  if (index < 0 || static_cast<size_t>(index) >= ids.size())
    return "";
  return ids[static_cast<size_t>(index)];
}

} // namespace iplug
