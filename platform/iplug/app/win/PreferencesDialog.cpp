#include "iplug/app/win/PreferencesDialog.h"

#include <cstdlib>

#include "iplug/app/AppAudio.h"
#include "iplug/app/AppMidi.h"
#include "iplug/app/AppShell.h"
#include "iplug/app/win/AppResourceIds.h"
#include "iplug/app/win/WideText.h"

namespace iplug {

namespace {

const int kInputControls[4] = {IDC_INPUT_1, IDC_INPUT_2, IDC_INPUT_3, IDC_INPUT_4};
const int kOutputControls[2] = {IDC_OUTPUT_1, IDC_OUTPUT_2};

} // namespace

void PreferencesDialog::Run(HWND owner) {
  if (mDialog)
    return;
  DialogBoxParamW(mInstance, MAKEINTRESOURCEW(IDD_PREFERENCES), owner, &PreferencesDialog::DialogProc,
                  reinterpret_cast<LPARAM>(this));
  mDialog = nullptr;
}

INT_PTR CALLBACK PreferencesDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<PreferencesDialog*>(lParam);
    self->mDialog = dialog;
    self->Load(self->mShell.Settings());
    return TRUE;
  }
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
    mShell.Apply(Collect());
    if (control == IDOK)
      EndDialog(mDialog, IDOK);
    break;
  case IDCANCEL:
    EndDialog(mDialog, IDCANCEL);
    break;
  case IDC_AUDIO_API:
    if (notification == CBN_SELCHANGE) {
      AppSettings::Audio audio = mShell.Settings().audio;
      audio.inputDevice = audio.outputDevice = ""; // another API has other devices
      FillDevices(audio);
    }
    break;
  case IDC_INPUT_DEVICE:
  case IDC_OUTPUT_DEVICE:
    if (notification == CBN_SELCHANGE)
      FillChannelsAndRates(Collect().audio);
    break;
  default:
    break;
  }
}

void PreferencesDialog::Load(const AppSettings& settings) {
  Fill(IDC_AUDIO_API, ApiChoices(settings.audio.api));
  FillDevices(settings.audio);
  Fill(IDC_BUFFER_SIZE, BufferSizeChoices(settings.audio.bufferSize));
  Fill(IDC_MIDI_INPUT, MidiPortChoices(AppMidi::InputPorts(), settings.midi.inputPort));
  Fill(IDC_MIDI_OUTPUT, MidiPortChoices(AppMidi::OutputPorts(), settings.midi.outputPort));
  Fill(IDC_MIDI_INPUT_CHANNEL, MidiChannelChoices("all", settings.midi.inputChannel));
  Fill(IDC_MIDI_OUTPUT_CHANNEL, MidiChannelChoices("as sent", settings.midi.outputChannel));
}

void PreferencesDialog::FillDevices(const AppSettings::Audio& audio) {
  const std::string api = ActiveId(IDC_AUDIO_API);
  mDevices = AppAudio::ListDevices(api);
  const DeviceChoices lists = DeviceChoicesFor(audio, api, mDevices);
  Fill(IDC_INPUT_DEVICE, lists.input);
  Fill(IDC_OUTPUT_DEVICE, lists.output);
  FillChannelsAndRates(audio);
}

void PreferencesDialog::FillChannelsAndRates(const AppSettings::Audio& audio) {
  const ChannelChoices lists = ChannelChoicesFor(audio, ActiveId(IDC_AUDIO_API), mDevices,
                                                 ActiveId(IDC_INPUT_DEVICE), ActiveId(IDC_OUTPUT_DEVICE));
  for (int c = 0; c < 4; ++c)
    Fill(kInputControls[c], lists.inputs[c]);
  for (int c = 0; c < 2; ++c)
    Fill(kOutputControls[c], lists.outputs[c]);
  Fill(IDC_SAMPLE_RATE, lists.sampleRate);
}

AppSettings PreferencesDialog::Collect() const {
  AppSettings s = mShell.Settings();
  s.audio.api = ActiveId(IDC_AUDIO_API);
  s.audio.inputDevice = ActiveId(IDC_INPUT_DEVICE);
  s.audio.outputDevice = ActiveId(IDC_OUTPUT_DEVICE);
  for (int c = 0; c < 4; ++c)
    s.audio.inputChannels[c] = ActiveNumber(kInputControls[c], 0);
  for (int c = 0; c < 2; ++c)
    s.audio.outputChannels[c] = ActiveNumber(kOutputControls[c], 0);
  s.audio.sampleRate = ActiveNumber(IDC_SAMPLE_RATE, s.audio.sampleRate);
  s.audio.bufferSize = ActiveNumber(IDC_BUFFER_SIZE, s.audio.bufferSize);
  s.midi.inputPort = ActiveId(IDC_MIDI_INPUT);
  s.midi.outputPort = ActiveId(IDC_MIDI_OUTPUT);
  s.midi.inputChannel = ActiveNumber(IDC_MIDI_INPUT_CHANNEL, 0);
  s.midi.outputChannel = ActiveNumber(IDC_MIDI_OUTPUT_CHANNEL, 0);
  return s;
}

void PreferencesDialog::Fill(int control, const ChoiceList& list) {
  const HWND combo = GetDlgItem(mDialog, control);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  std::vector<std::string>& ids = mIds[control];
  ids.clear();
  int active = list.entries.empty() ? -1 : 0;
  for (const auto& [id, label] : list.entries) {
    if (id == list.active)
      active = static_cast<int>(ids.size());
    ids.push_back(id);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(label).c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(active), 0);
  EnableWindow(combo, !list.entries.empty());
}

std::string PreferencesDialog::ActiveId(int control) const {
  const auto ids = mIds.find(control);
  const LRESULT index = SendDlgItemMessageW(mDialog, control, CB_GETCURSEL, 0, 0);
  if (ids == mIds.end() || index < 0 || static_cast<size_t>(index) >= ids->second.size())
    return "";
  return ids->second[static_cast<size_t>(index)];
}

int PreferencesDialog::ActiveNumber(int control, int fallback) const {
  const std::string id = ActiveId(control);
  return id.empty() ? fallback : std::atoi(id.c_str());
}

} // namespace iplug
