#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "iplug/app/AppAudio.h"
#include "iplug/app/AppMidi.h"
#include "iplug/app/AppSettings.h"
#include "iplug/app/IPlugAPP.h"

namespace iplug {

// What the shell asks of its window. A test gives one of its own to watch the shell.
class IAppUI {
public:
  virtual ~IAppUI() = default;
  // Returns at once; the box stays until the user closes it, and then `closed` runs (when given).
  virtual void ShowMessageBox(const std::string& title, const std::string& text,
                              std::function<void()> closed = {}) = 0;
  virtual void ShowPreferences() = 0;
  // Makes the editor's area width × height pixels; false when it cannot.
  virtual bool ResizeEditorArea(int /*width*/, int /*height*/) { return false; }
};

// The standalone program without its window: owns the plug-in, the settings and the devices.
// Everything here runs on the window thread; only the plug-in's processing runs on the audio
// device's thread.
class AppShell : public IPlugAPPHost {
public:
  using PluginFactory = std::function<std::unique_ptr<IPlugAPP>(const PluginCreationInfo&)>;

  static constexpr const char* kNoDeviceTitle = "Error";
  static constexpr const char* kNoDeviceText = "Please check your soundcard settings in Preferences";

  explicit AppShell(std::string settingsPath);
  ~AppShell() override;

  // Creates the plug-in under creationLock, reads the settings and opens the devices; `ui`
  // shows what the user must see from then on. False when the plug-in could not be created
  // (the reason on the standard error stream).
  bool Start(std::mutex& creationLock, const PluginFactory& factory, IAppUI& ui);
  // IPlugAPPHost: the editor's window follows its corner handle.
  bool ResizeEditorWindow(int width, int height) override {
    return mUI && mUI->ResizeEditorArea(width, height);
  }
  // Every 20 ms: the plug-in's idle work and the watch over the stream.
  void Idle();
  // Closes the devices, writes the settings and destroys the plug-in. Once.
  void Stop();

  // Reopens the devices with new choices (Preferences: Apply, OK). True when a stream runs.
  bool Apply(const AppSettings& settings);

  const AppSettings& Settings() const { return mSettings; }
  IPlugAPP* Plugin() const { return mPlugin.get(); }
  bool StreamRunning() const { return mAudio.IsOpen(); }
  const std::string& ProductName() const { return mProductName; }

private:
  enum class Opened { kYes, kNoDevice /* the user was asked */, kFailed /* said on stderr */ };
  Opened OpenDevices();
  void CloseDevices();
  // The one error box, then Preferences once the user has read it.
  void AskForDevice();

  IAppUI* mUI = nullptr; // from Start on
  const std::string mSettingsPath;
  std::string mProductName;
  AppSettings mSettings;
  AppMidi mMidi;   // opened and closed with the stream
  AppAudio mAudio; // declared after the MIDI queue it drains, so closed before it
  std::unique_ptr<IPlugAPP> mPlugin;
  bool mStopped = false;
};

} // namespace iplug
