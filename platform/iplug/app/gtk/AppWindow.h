#pragma once

#include <gtk/gtk.h>
#include <memory>
#include <string>

#include "iplug/app/AppShell.h"

namespace iplug {

class ForwardedKeys;
class PreferencesDialog;

// The program's main window on GTK 3 (X11 backend): the menu with its accelerators, the area
// that holds the editor as a host holds it, the message boxes and the 20 ms idle timer that
// drives the shell. Window thread.
class AppWindow : public IAppUI {
public:
  struct Info {
    std::string productName;
    std::string version;
    std::string maker;
    std::string manualPath; // opened by Read Manual
    int editorWidth = 0;
    int editorHeight = 0;
  };

  AppWindow(AppShell& shell, Info info);
  ~AppWindow() override;

  void Show();
  // The X window of the top-level window, once shown; 0 before.
  unsigned long TopLevelXid() const;
  // Ends the main loop; the caller then stops the shell.
  void Quit();
  // The plug-in's editor in the window's editor area, served from the GTK main loop; closed
  // again before the shell stops. A failure to open leaves the area empty and says so.
  void OpenEditor();
  void CloseEditor();

  // IAppUI
  void ShowMessageBox(const std::string& title, const std::string& text,
                      std::function<void()> closed = {}) override;
  void ShowPreferences() override;
  bool ResizeEditorArea(int width, int height) override;

private:
  static gboolean OnIdle(gpointer self);
  static gboolean OnEditorEvents(gint fd, GIOCondition condition, gpointer self);
  static gboolean OnEditorFrame(gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnDrawEditorArea(GtkWidget* widget, cairo_t* cr, gpointer self);
  static void OnQuit(GtkMenuItem*, gpointer self);
  static void OnPreferences(GtkMenuItem*, gpointer self);
  static void OnAbout(GtkMenuItem*, gpointer self);
  static void OnReadManual(GtkMenuItem*, gpointer self);

  GtkWidget* BuildMenuBar();

  AppShell& mShell;
  const Info mInfo;
  GtkWidget* mWindow = nullptr;
  GtkWidget* mEditorArea = nullptr;
  std::unique_ptr<PreferencesDialog> mPreferences;
  guint mIdleTimer = 0;
  guint mEditorEvents = 0;                       // while the editor is open
  guint mEditorFrames = 0;                       // likewise
  std::unique_ptr<ForwardedKeys> mForwardedKeys; // likewise
};

} // namespace iplug
