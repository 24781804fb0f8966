#include "iplug/app/gtk/PreferencesDialog.h"

#include "iplug/app/AppShell.h"

namespace iplug {

namespace {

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

PreferencesDialog::PreferencesDialog(GtkWindow* parent, AppShell& shell) : PreferencesForm(shell) {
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
  AddRow(g, 0, row++, "API", mLists[kApi] = Combo());
  AddRow(g, 0, row++, "Input device", mLists[kInputDevice] = Combo());
  AddRow(g, 0, row++, "Output device", mLists[kOutputDevice] = Combo());
  const char* inputLabels[4] = {"Input left", "Input right", "Sidechain left", "Sidechain right"};
  for (int c = 0; c < 4; ++c)
    AddRow(g, 0, row++, inputLabels[c], mLists[kInput1 + c] = Combo());
  AddRow(g, 0, row++, "Output left", mLists[kOutput1] = Combo());
  AddRow(g, 0, row++, "Output right", mLists[kOutput2] = Combo());
  AddRow(g, 0, row++, "Sample rate", mLists[kSampleRate] = Combo());
  AddRow(g, 0, row++, "Buffer size", mLists[kBufferSize] = Combo());
  row = 0;
  AddHeading(g, 2, row++, "MIDI");
  AddRow(g, 2, row++, "Input port", mLists[kMidiInput] = Combo());
  AddRow(g, 2, row++, "Input channel", mLists[kMidiInputChannel] = Combo());
  AddRow(g, 2, row++, "Output port", mLists[kMidiOutput] = Combo());
  AddRow(g, 2, row++, "Output channel", mLists[kMidiOutputChannel] = Combo());

  g_signal_connect(mLists[kApi], "changed", G_CALLBACK(&PreferencesDialog::OnApiChanged), this);
  g_signal_connect(mLists[kInputDevice], "changed", G_CALLBACK(&PreferencesDialog::OnDeviceChanged), this);
  g_signal_connect(mLists[kOutputDevice], "changed", G_CALLBACK(&PreferencesDialog::OnDeviceChanged), this);
}

PreferencesDialog::~PreferencesDialog() {
  if (mDialog)
    gtk_widget_destroy(mDialog);
}

bool PreferencesDialog::Visible() const {
  return gtk_widget_get_visible(mDialog);
}

void PreferencesDialog::Present() {
  if (!Visible())
    LoadLists();
  gtk_widget_show_all(mDialog);
  gtk_window_present(GTK_WINDOW(mDialog));
}

void PreferencesDialog::LoadLists() {
  mFilling = true;
  Load();
  mFilling = false;
}

void PreferencesDialog::Fill(Field field, const ChoiceList& list) {
  GtkWidget* combo = mLists[field];
  GtkComboBoxText* text = GTK_COMBO_BOX_TEXT(combo);
  gtk_combo_box_text_remove_all(text);
  for (const auto& [id, label] : list.entries)
    gtk_combo_box_text_append(text, id.c_str(), label.c_str());
  if (!gtk_combo_box_set_active_id(GTK_COMBO_BOX(combo), list.active.c_str()))
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), list.entries.empty() ? -1 : 0);
  gtk_widget_set_sensitive(combo, !list.entries.empty());
}

std::string PreferencesDialog::ActiveId(Field field) const {
  const char* id = gtk_combo_box_get_active_id(GTK_COMBO_BOX(mLists[field]));
  return id ? id : "";
}

void PreferencesDialog::OnResponse(GtkDialog*, int response, gpointer data) {
  auto* self = static_cast<PreferencesDialog*>(data);
  if (response == GTK_RESPONSE_APPLY || response == GTK_RESPONSE_OK)
    self->Shell().Apply(self->Collect());
  if (response != GTK_RESPONSE_APPLY)
    gtk_widget_hide(self->mDialog);
}

void PreferencesDialog::OnApiChanged(GtkComboBox*, gpointer data) {
  auto* self = static_cast<PreferencesDialog*>(data);
  if (self->mFilling)
    return;
  self->mFilling = true;
  self->ApiChanged();
  self->mFilling = false;
}

void PreferencesDialog::OnDeviceChanged(GtkComboBox*, gpointer data) {
  auto* self = static_cast<PreferencesDialog*>(data);
  if (self->mFilling)
    return;
  self->mFilling = true;
  self->DeviceChanged();
  self->mFilling = false;
}

} // namespace iplug
