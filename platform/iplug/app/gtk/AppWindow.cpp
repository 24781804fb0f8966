#include "iplug/app/gtk/AppWindow.h"

#include <cstdio>
#include <gdk/gdkx.h>
#include <glib-unix.h>

#include "iplug/ChildProcesses.h"
#include "iplug/app/gtk/ForwardedKeys.h"
#include "iplug/app/gtk/PreferencesDialog.h"

namespace iplug {

namespace {

constexpr guint kIdlePeriodMs = 20;
constexpr const char* kReadManualTitle = "Read Manual";

GtkWidget* AddItem(GtkWidget* menu, const char* label, GtkAccelGroup* accel, guint key, GdkModifierType mods,
                   GCallback handler, gpointer data) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
  if (accel && key)
    gtk_widget_add_accelerator(item, "activate", accel, key, mods, GTK_ACCEL_VISIBLE);
  g_signal_connect(item, "activate", handler, data);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  return item;
}

GtkWidget* AddMenu(GtkWidget* bar, const char* label) {
  GtkWidget* menu = gtk_menu_new();
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
  return menu;
}

} // namespace

AppWindow::AppWindow(AppShell& shell, Info info) : mShell(shell), mInfo(std::move(info)) {
  mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(mWindow), mInfo.productName.c_str());
  gtk_window_set_resizable(GTK_WINDOW(mWindow), FALSE);
  gtk_window_set_icon_name(GTK_WINDOW(mWindow), mInfo.productName.c_str());
  g_signal_connect(mWindow, "delete-event", G_CALLBACK(&AppWindow::OnDelete), this);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(mWindow), box);
  gtk_box_pack_start(GTK_BOX(box), BuildMenuBar(), FALSE, FALSE, 0);

  // The editor's parent: a widget with an X window of its own, as a host's window would be.
  mEditorArea = gtk_drawing_area_new();
  gtk_widget_set_size_request(mEditorArea, mInfo.editorWidth, mInfo.editorHeight);
  g_signal_connect(mEditorArea, "draw", G_CALLBACK(&AppWindow::OnDrawEditorArea), this);
  gtk_box_pack_start(GTK_BOX(box), mEditorArea, TRUE, TRUE, 0);

  mPreferences = std::make_unique<PreferencesDialog>(GTK_WINDOW(mWindow), mShell);
  mIdleTimer = g_timeout_add(kIdlePeriodMs, &AppWindow::OnIdle, this);
}

AppWindow::~AppWindow() {
  CloseEditor();
  if (mIdleTimer)
    g_source_remove(mIdleTimer);
  mPreferences.reset();
  if (mWindow)
    gtk_widget_destroy(mWindow);
}

GtkWidget* AppWindow::BuildMenuBar() {
  GtkAccelGroup* accel = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(mWindow), accel);
  g_object_unref(accel); // the window holds it

  GtkWidget* bar = gtk_menu_bar_new();
  GtkWidget* file = AddMenu(bar, "_File");
  AddItem(file, "_Preferences…", accel, GDK_KEY_comma, GDK_CONTROL_MASK,
          G_CALLBACK(&AppWindow::OnPreferences), this);
  gtk_menu_shell_append(GTK_MENU_SHELL(file), gtk_separator_menu_item_new());
  AddItem(file, "_Quit", accel, GDK_KEY_q, GDK_CONTROL_MASK, G_CALLBACK(&AppWindow::OnQuit), this);
  GtkWidget* help = AddMenu(bar, "_Help");
  AddItem(help, "_Read Manual", accel, GDK_KEY_F1, GdkModifierType(0), G_CALLBACK(&AppWindow::OnReadManual),
          this);
  AddItem(help, "_About", nullptr, 0, GdkModifierType(0), G_CALLBACK(&AppWindow::OnAbout), this);
  return bar;
}

void AppWindow::Show() {
  gtk_widget_show_all(mWindow);
}

unsigned long AppWindow::TopLevelXid() const {
  GdkWindow* window = gtk_widget_get_window(mWindow);
  return (window && GDK_IS_X11_WINDOW(window)) ? gdk_x11_window_get_xid(window) : 0;
}

void AppWindow::Quit() {
  gtk_main_quit();
}

void AppWindow::OpenEditor() {
  IPlugAPP* plugin = mShell.Plugin();
  if (!plugin || mEditorFrames)
    return;
  // The editor's window is a child of the area's own X window, as of a host's window.
  gtk_widget_realize(mEditorArea);
  GdkWindow* area = gtk_widget_get_window(mEditorArea);
  if (!area || !GDK_IS_X11_WINDOW(area) || !gdk_window_ensure_native(area)) {
    std::fprintf(stderr, "%s: the editor's area has no X window\n", mInfo.productName.c_str());
    return;
  }
  // In place before the editor can take the focus, so that no key it passes on is lost.
  mForwardedKeys = std::make_unique<ForwardedKeys>(area);
  // The editor talks to the server on a connection of its own, which must see the area.
  gdk_display_sync(gdk_window_get_display(area));
  if (!plugin->AppOpenEditor(gdk_x11_window_get_xid(area))) {
    std::fprintf(stderr, "%s: the editor could not open\n", mInfo.productName.c_str());
    mForwardedKeys.reset();
    return;
  }
  const int fd = plugin->Editor().EventFd();
  if (fd >= 0)
    mEditorEvents = g_unix_fd_add(fd, G_IO_IN, &AppWindow::OnEditorEvents, this);
  mEditorFrames =
      g_timeout_add(static_cast<guint>(plugin->Editor().FramePeriodMs()), &AppWindow::OnEditorFrame, this);
}

void AppWindow::CloseEditor() {
  if (mEditorEvents)
    g_source_remove(mEditorEvents);
  if (mEditorFrames)
    g_source_remove(mEditorFrames);
  mEditorEvents = mEditorFrames = 0;
  if (IPlugAPP* plugin = mShell.Plugin())
    plugin->AppCloseEditor();
  mForwardedKeys.reset();
}

bool AppWindow::ResizeEditorArea(int width, int height) {
  if (width <= 0 || height <= 0)
    return false;
  // The window is sized by its contents, so it follows the area.
  gtk_widget_set_size_request(mEditorArea, width, height);
  return true;
}

gboolean AppWindow::OnEditorEvents(gint, GIOCondition, gpointer self) {
  if (IPlugAPP* plugin = static_cast<AppWindow*>(self)->mShell.Plugin())
    plugin->AppEditorEvents();
  return G_SOURCE_CONTINUE;
}

gboolean AppWindow::OnEditorFrame(gpointer self) {
  if (IPlugAPP* plugin = static_cast<AppWindow*>(self)->mShell.Plugin()) {
    // Events the connection has read already do not wake the descriptor.
    plugin->AppEditorEvents();
    plugin->AppEditorFrame();
  }
  return G_SOURCE_CONTINUE;
}

void AppWindow::ShowMessageBox(const std::string& title, const std::string& text,
                               std::function<void()> closed) {
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(mWindow), GTK_DIALOG_DESTROY_WITH_PARENT,
                                          GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  // Shown and left to the main loop: the program keeps running while it is up. What follows the
  // box runs once the user has closed it, not when the window takes it down with itself.
  auto* then = new std::function<void()>(std::move(closed));
  g_signal_connect_data(
      box, "response", G_CALLBACK(+[](GtkWidget* dialog, int, gpointer data) {
        const std::function<void()> after = *static_cast<std::function<void()>*>(data);
        gtk_widget_destroy(dialog);
        if (after)
          after();
      }),
      then, [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
      GConnectFlags(0));
  gtk_widget_show_all(box);
}

void AppWindow::ShowPreferences() {
  mPreferences->Present();
}

gboolean AppWindow::OnIdle(gpointer self) {
  static_cast<AppWindow*>(self)->mShell.Idle();
  return G_SOURCE_CONTINUE;
}

gboolean AppWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<AppWindow*>(self)->Quit();
  return TRUE; // the window goes when the shell has stopped
}

gboolean AppWindow::OnDrawEditorArea(GtkWidget* widget, cairo_t* cr, gpointer) {
  // Until an editor covers it: the panel's grey.
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  cairo_fill(cr);
  return FALSE;
}

void AppWindow::OnQuit(GtkMenuItem*, gpointer self) {
  static_cast<AppWindow*>(self)->Quit();
}

void AppWindow::OnPreferences(GtkMenuItem*, gpointer self) {
  static_cast<AppWindow*>(self)->ShowPreferences();
}

void AppWindow::OnAbout(GtkMenuItem*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  const std::string comments = "by " + self->mInfo.maker;
  gtk_show_about_dialog(GTK_WINDOW(self->mWindow), "program-name", self->mInfo.productName.c_str(), "version",
                        self->mInfo.version.c_str(), "comments", comments.c_str(), "logo-icon-name",
                        self->mInfo.productName.c_str(), nullptr);
}

// The opener is reaped on the shell's idle path, with the plug-in's other children.
void AppWindow::OnReadManual(GtkMenuItem*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  const std::string& manual = self->mInfo.manualPath;
  if (OpenWithDesktop(manual.c_str()))
    return;
  std::fprintf(stderr, "%s: cannot start xdg-open for %s\n", self->mInfo.productName.c_str(), manual.c_str());
  self->ShowMessageBox(kReadManualTitle, "No program to open the manual could be started (xdg-open, of the "
                                         "xdg-utils package). The manual is " +
                                             manual);
}

} // namespace iplug
