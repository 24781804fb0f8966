#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <windows.h>

#include "iplug/app/AppShell.h"

namespace iplug {

class PreferencesDialog;

// The program's main window on Win32: the menu and accelerators from the program's resources,
// the area that holds the editor as a host's window holds it, the message boxes and the 20 ms
// timer that drives the shell, and the message loop. Window thread.
class AppWindow : public IAppUI {
public:
  struct Info {
    std::string productName; // also the window's class name, by which a second start finds it
    std::string version;
    std::string maker;
    std::string manualPath; // opened by Read Manual
    int editorWidth = 0;
    int editorHeight = 0;
  };

  AppWindow(HINSTANCE instance, AppShell& shell, Info info);
  ~AppWindow() override;
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  // False when the window could not be made (the reason on the standard error stream).
  bool Create();
  void Show();
  // The message loop, until Quit; returns the exit status.
  int Run();
  void Quit();
  // The plug-in's editor in the window's editor area; closed again before the shell stops. A
  // failure to open leaves the area empty and says so.
  void OpenEditor();
  void CloseEditor();

  // IAppUI. Both return at once: what they show comes up from the message loop, one after the
  // other, a box's `closed` once it is closed.
  void ShowMessageBox(const std::string& title, const std::string& text,
                      std::function<void()> closed = {}) override;
  void ShowPreferences() override;
  bool ResizeEditorArea(int width, int height) override;

private:
  struct Pending {
    bool preferences = false;
    std::wstring title, text;
    std::function<void()> closed; // after the box
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int command);
  void ShowPending();
  void ShowAbout();

  const HINSTANCE mInstance;
  AppShell& mShell;
  const Info mInfo;
  const std::wstring mClassName;
  HWND mWindow = nullptr;
  HWND mEditorArea = nullptr;
  HACCEL mAccelerators = nullptr;
  std::unique_ptr<PreferencesDialog> mPreferences;
  std::deque<Pending> mPending;
  bool mShowingPending = false; // a box or the dialog of mPending is up
  bool mEditorOpen = false;
};

} // namespace iplug
