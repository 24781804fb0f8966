/*
 * Builds the Preferences dialog and keeps its dependent lists in step with each other. Present
 * loads the settings in force; a change of API refills devices, channels and rates, and a change
 * of device refills channels and rates only. Filling a list itself raises GTK's "changed" signal,
 * so mFilling is set around each refill and the handlers return at once while it is on. Apply and
 * OK read the lists back through Collect and hand the result to the shell; until then nothing the
 * user picks leaves the dialog.
 */
#include "iplug/app/gtk/PreferencesDialog.h"

#include <algorithm>
#include <utility>

#include "iplug/app/AppAudio.h"
#include "iplug/app/AppMidi.h"
#include "iplug/app/AppShell.h"

namespace iplug {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>; // id, label

const int kBufferSizes[] = {32, 64, 128, 256, 512, 1024, 2048};

// Fills a list and selects `active`, or the first entry when `active` is not among them.
void Fill(GtkWidget* combo, const Entries& entries, const std::string& active) {
  GtkComboBoxText* text = GTK_COMBO_BOX_TEXT(combo);
  // Clearing and selecting both can emit "changed" on the spot, which is why callers set mFilling
  // first.
  gtk_combo_box_text_remove_all(text);
  for (const auto& [id, label] : entries)
    gtk_combo_box_text_append(text, id.c_str(), label.c_str());
  // Setting by id fails when no entry has it; the first entry is then taken, or -1, no selection,
  // for an empty list.
  if (!gtk_combo_box_set_active_id(GTK_COMBO_BOX(combo), active.c_str()))
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), entries.empty() ? -1 : 0);
  // A list with nothing to offer is greyed out.
  gtk_widget_set_sensitive(combo, !entries.empty());
}

// GTK gives null when nothing is selected; that becomes an empty string, the same as the id of
// "none".
std::string ActiveId(GtkWidget* combo) {
  const char* id = gtk_combo_box_get_active_id(GTK_COMBO_BOX(combo));
  return id ? id : "";
}

// The fallback is for a list without a selection. An id of "0" is a real choice and returns 0.
int ActiveNumber(GtkWidget* combo, int fallback) {
  const std::string id = ActiveId(combo);
  return id.empty() ? fallback : std::atoi(id.c_str());
}

// Channels count from 1 and 0 means none: a device with 2 channels gives "none", 1, 2, and 0
// channels gives "none" alone.
Entries ChannelEntries(int deviceChannels) {
  Entries entries = {{"0", "none"}};
  for (int ch = 1; ch <= deviceChannels; ++ch)
    entries.emplace_back(std::to_string(ch), std::to_string(ch));
  return entries;
}

Entries MidiChannelEntries(const char* zeroLabel) {
  Entries entries = {{"0", zeroLabel}};
  for (int ch = 1; ch <= 16; ++ch)
    entries.emplace_back(std::to_string(ch), std::to_string(ch));
  return entries;
}

// The port's name is both id and label, so it is the name that the settings keep; the empty id is
// no port.
Entries PortEntries(const std::vector<std::string>& ports) {
  Entries entries = {{"", "none"}};
  for (const std::string& port : ports)
    entries.emplace_back(port, port);
  return entries;
}

GtkWidget* Combo() {
  GtkWidget* combo = gtk_combo_box_text_new();
  gtk_widget_set_hexpand(combo, TRUE);
  return combo;
}

// Audio takes the first pair of columns, MIDI the second.
void AddRow(GtkGrid* grid, int column, int row, const char* label, GtkWidget* widget) {
  GtkWidget* text = gtk_label_new(label);
  gtk_widget_set_halign(text, GTK_ALIGN_END);
  gtk_widget_set_margin_start(text, column > 0 ? 24 : 0);
  gtk_grid_attach(grid, text, column, row, 1, 1);
  gtk_grid_attach(grid, widget, column + 1, row, 1, 1);
}

// Spans both the label and the widget column. The text is escaped, so a character such as & cannot
// break the markup.
void AddHeading(GtkGrid* grid, int column, int row, const char* text) {
  GtkWidget* label = gtk_label_new(nullptr);
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", text);
  gtk_label_set_markup(GTK_LABEL(label), markup);
  g_free(markup);
  gtk_widget_set_halign(label, GTK_ALIGN_START);
  gtk_widget_set_margin_start(label, column > 0 ? 24 : 0);
  gtk_grid_attach(grid, label, column, row, 2, 1);
}

} // namespace

// Only builds the widgets; the lists stay empty until the first Present loads them. The grid owns
// the combo boxes, and the members are plain pointers to them that hold as long as the dialog
// does.
PreferencesDialog::PreferencesDialog(GtkWindow* parent, AppShell& shell) : mShell(shell) {
  mDialog = gtk_dialog_new_with_buttons("Preferences", parent, GTK_DIALOG_DESTROY_WITH_PARENT, "_Apply",
                                        GTK_RESPONSE_APPLY, "_Cancel", GTK_RESPONSE_CANCEL, "_OK",
                                        GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(mDialog), GTK_RESPONSE_OK);
  // Closing the dialog only hides it; its widgets live as long as this object.
  g_signal_connect(mDialog, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  g_signal_connect(mDialog, "response", G_CALLBACK(&PreferencesDialog::OnResponse), this);

  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(mDialog))), grid, TRUE, TRUE, 0);
  GtkGrid* g = GTK_GRID(grid);

  int row = 0;
  AddHeading(g, 0, row++, "Audio");
  AddRow(g, 0, row++, "API", mApi = Combo());
  AddRow(g, 0, row++, "Input device", mInputDevice = Combo());
  AddRow(g, 0, row++, "Output device", mOutputDevice = Combo());
  const char* inputLabels[4] = {"Input left", "Input right", "Sidechain left", "Sidechain right"};
  for (int c = 0; c < 4; ++c)
    AddRow(g, 0, row++, inputLabels[c], mInputChannels[c] = Combo());
  AddRow(g, 0, row++, "Output left", mOutputChannels[0] = Combo());
  AddRow(g, 0, row++, "Output right", mOutputChannels[1] = Combo());
  AddRow(g, 0, row++, "Sample rate", mSampleRate = Combo());
  AddRow(g, 0, row++, "Buffer size", mBufferSize = Combo());
  // Back to the top, so that MIDI stands beside Audio rather than below it.
  row = 0;
  AddHeading(g, 2, row++, "MIDI");
  AddRow(g, 2, row++, "Input port", mMidiInput = Combo());
  AddRow(g, 2, row++, "Input channel", mMidiInputChannel = Combo());
  AddRow(g, 2, row++, "Output port", mMidiOutput = Combo());
  AddRow(g, 2, row++, "Output channel", mMidiOutputChannel = Combo());

  // Only these three lists have others that depend on them; the rest are simply read when the user
  // applies.
  g_signal_connect(mApi, "changed", G_CALLBACK(&PreferencesDialog::OnApiChanged), this);
  g_signal_connect(mInputDevice, "changed", G_CALLBACK(&PreferencesDialog::OnDeviceChanged), this);
  g_signal_connect(mOutputDevice, "changed", G_CALLBACK(&PreferencesDialog::OnDeviceChanged), this);
}

// Has to run before the parent window is destroyed, since the parent would take the dialog down
// with it and leave mDialog pointing at a dead widget.
PreferencesDialog::~PreferencesDialog() {
  if (mDialog)
    gtk_widget_destroy(mDialog);
}

bool PreferencesDialog::Visible() const {
  return gtk_widget_get_visible(mDialog);
}

// Settings are loaded only when the dialog was hidden. Calling this while it is open just raises
// it and keeps the choices the user has not applied yet.
void PreferencesDialog::Present() {
  if (!Visible())
    Load(mShell.Settings());
  gtk_widget_show_all(mDialog);
  gtk_window_present(GTK_WINDOW(mDialog));
}

// The API list must be filled before FillDevices, which reads its selection. Without mFilling,
// that first fill would already run OnApiChanged, which blanks the device names.
void PreferencesDialog::Load(const AppSettings& settings) {
  mFilling = true;
  Entries apis;
  for (const std::string& api : AppAudio::CompiledApis())
    apis.emplace_back(api, AppAudio::ApiDisplayName(api));
  Fill(mApi, apis, settings.audio.api);
  FillDevices(settings.audio);

  // The size the stream runs at is listed even where it is none of ours (a JACK server's).
  std::vector<int> sizeList(std::begin(kBufferSizes), std::end(kBufferSizes));
  // An unusual size is put in at its place in ascending order: 96 goes between 64 and 128. Without
  // it, Fill would select 32, and OK would then change the size unasked.
  if (std::find(sizeList.begin(), sizeList.end(), settings.audio.bufferSize) == sizeList.end())
    sizeList.insert(std::upper_bound(sizeList.begin(), sizeList.end(), settings.audio.bufferSize),
                    settings.audio.bufferSize);
  Entries sizes;
  for (int size : sizeList)
    sizes.emplace_back(std::to_string(size), std::to_string(size));
  Fill(mBufferSize, sizes, std::to_string(settings.audio.bufferSize));

  Fill(mMidiInput, PortEntries(AppMidi::InputPorts()), settings.midi.inputPort);
  Fill(mMidiOutput, PortEntries(AppMidi::OutputPorts()), settings.midi.outputPort);
  Fill(mMidiInputChannel, MidiChannelEntries("all"), std::to_string(settings.midi.inputChannel));
  Fill(mMidiOutputChannel, MidiChannelEntries("as sent"), std::to_string(settings.midi.outputChannel));
  mFilling = false;
}

// Takes the API from its list and not from `audio`, because after a change of API `audio.api`
// still names the old one.
void PreferencesDialog::FillDevices(const AppSettings::Audio& audio) {
  mDevices = AppAudio::ListDevices(ActiveId(mApi));
  // The devices the shell would pick, so that defaults show as what they are.
  const AudioStreamChoice choice = ChooseAudioStream(audio, ActiveId(mApi), mDevices);
  // Input can be "none" at any time, while output gets that entry only if no device can play. A
  // device with both kinds of channel appears in both lists.
  Entries inputs = {{"", "none"}}, outputs;
  for (const AudioDeviceInfo& d : mDevices) {
    if (d.inputChannels > 0)
      inputs.emplace_back(d.name, d.name);
    if (d.outputChannels > 0)
      outputs.emplace_back(d.name, d.name);
  }
  if (outputs.empty())
    outputs = {{"", "none"}};
  Fill(mInputDevice, inputs, choice.input ? choice.input->name : "");
  Fill(mOutputDevice, outputs, choice.output ? choice.output->name : "");
  // Comes last because it reads back the two device selections just made.
  FillChannelsAndRates(audio);
}

// The pointer goes into mDevices and is good only until FillDevices replaces that list. "none" has
// an empty id, which normally matches no device and so gives null.
const AudioDeviceInfo* PreferencesDialog::SelectedDevice(GtkWidget* combo) const {
  const std::string name = ActiveId(combo);
  for (const AudioDeviceInfo& d : mDevices)
    if (d.name == name)
      return &d;
  return nullptr;
}

void PreferencesDialog::FillChannelsAndRates(const AppSettings::Audio& audio) {
  const AudioDeviceInfo* input = SelectedDevice(mInputDevice);
  const AudioDeviceInfo* output = SelectedDevice(mOutputDevice);
  // Asks for the stream again with the devices selected in the lists, which may differ from those
  // in `audio`, so that channels and rate suit what is on screen.
  AppSettings::Audio wanted = audio;
  wanted.inputDevice = input ? input->name : "";
  wanted.outputDevice = output ? output->name : "";
  const AudioStreamChoice choice = ChooseAudioStream(wanted, ActiveId(mApi), mDevices);
  // With no input device the choice's channels are ignored and 0 is selected, the only entry then
  // listed.
  for (int c = 0; c < 4; ++c)
    Fill(mInputChannels[c], ChannelEntries(input ? input->inputChannels : 0),
         std::to_string(input ? choice.inputChannels[c] : 0));
  for (int c = 0; c < 2; ++c)
    Fill(mOutputChannels[c], ChannelEntries(output ? output->outputChannels : 0),
         std::to_string(choice.outputChannels[c]));
  // Offers only what CommonSampleRates returns for the pair; either pointer may be null here. If
  // the chosen rate is not among them, Fill selects the first.
  Entries rates;
  for (int rate : CommonSampleRates(input, output))
    rates.emplace_back(std::to_string(rate), std::to_string(rate) + " Hz");
  Fill(mSampleRate, rates, std::to_string(choice.sampleRate));
}

// Begins with a copy of the settings in force, so that anything without a list here passes through
// unchanged.
AppSettings PreferencesDialog::Collect() const {
  AppSettings s = mShell.Settings();
  s.audio.api = ActiveId(mApi);
  s.audio.inputDevice = ActiveId(mInputDevice);
  s.audio.outputDevice = ActiveId(mOutputDevice);
  for (int c = 0; c < 4; ++c)
    s.audio.inputChannels[c] = ActiveNumber(mInputChannels[c], 0);
  for (int c = 0; c < 2; ++c)
    s.audio.outputChannels[c] = ActiveNumber(mOutputChannels[c], 0);
  // With an empty rate list there is no selection, and the rate in force is kept instead of
  // becoming 0.
  s.audio.sampleRate = ActiveNumber(mSampleRate, s.audio.sampleRate);
  s.audio.bufferSize = ActiveNumber(mBufferSize, s.audio.bufferSize);
  s.midi.inputPort = ActiveId(mMidiInput);
  s.midi.outputPort = ActiveId(mMidiOutput);
  s.midi.inputChannel = ActiveNumber(mMidiInputChannel, 0);
  s.midi.outputChannel = ActiveNumber(mMidiOutputChannel, 0);
  return s;
}

// Apply saves and leaves the dialog open, OK saves and hides it, and any other response, such as
// Cancel or closing the window, hides it without saving. Unsaved choices are dropped by the Load
// in the next Present.
void PreferencesDialog::OnResponse(GtkDialog*, int response, gpointer data) {
  auto* self = static_cast<PreferencesDialog*>(data);
  if (response == GTK_RESPONSE_APPLY || response == GTK_RESPONSE_OK)
    self->mShell.Apply(self->Collect());
  if (response != GTK_RESPONSE_APPLY)
    gtk_widget_hide(self->mDialog);
}

void PreferencesDialog::OnApiChanged(GtkComboBox*, gpointer data) {
  auto* self = static_cast<PreferencesDialog*>(data);
  if (self->mFilling)
    return;
  // The refill changes the device lists, whose handler would otherwise run in the middle of it.
  self->mFilling = true;
  AppSettings::Audio audio = self->mShell.Settings().audio;
  audio.inputDevice = audio.outputDevice = ""; // another API has other devices
  self->FillDevices(audio);
  self->mFilling = false;
}

void PreferencesDialog::OnDeviceChanged(GtkComboBox*, gpointer data) {
  auto* self = static_cast<PreferencesDialog*>(data);
  if (self->mFilling)
    return;
  self->mFilling = true;
  // Collect reads the lists as they stand, so the channels and rate now selected, not the saved
  // ones, are the wish that the new device is matched against.
  self->FillChannelsAndRates(self->Collect().audio);
  self->mFilling = false;
}

} // namespace iplug
