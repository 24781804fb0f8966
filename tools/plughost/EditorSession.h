#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EditorRunLoop.h"
#include "HostWindow.h"
#include "LoadedPlugin.h"
#include "PluginEditor.h"

namespace plughost {

// A host with a window: a top-level window of its own that takes the plug-in's editor in,
// the main loop that offers the editor timers and descriptors, and an audio thread that runs a
// test tone through the plug-in meanwhile. Everything but the audio thread runs on the thread
// that made the session.
class EditorSession {
public:
  struct Settings {
    std::string pluginPath;
    std::string pluginId;
    EditorHostOptions host;
    double sampleRate = 48000.0;
    int blockSize = 256;
    bool silent = false; // the audio runs on silence instead of the test tone
  };

  // Loads the plug-in, opens the window and starts the audio. Null, with the reason, on failure.
  static std::unique_ptr<EditorSession> Start(const Settings& settings, std::string& error);
  ~EditorSession(); // stops the audio, closes the editor, then the plug-in and the window

  bool OpenEditor(std::string& error);
  void CloseEditor();
  PluginEditor& Editor() { return *mEditor; }
  LoadedPlugin& Plugin() { return *mPlugin; }
  HostWindow& Window() { return *mWindow; }
  EditorRunLoop& Loop() { return mLoop; }

  // One pass of the main loop, waiting at most `limit` for something to do.
  void RunOnce(std::chrono::milliseconds limit = std::chrono::milliseconds(5));
  // Passes until `done` holds (true) or the time is up (false).
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  void RunFor(std::chrono::milliseconds time);
  bool WindowClosed() const { return mWindow->Closed(); }

  // Host automation, main thread: the value (as the interface carries it) goes with the next
  // audio block.
  void Automate(size_t parameterIndex, double value);
  // Ends the audio thread for good (the plug-in stays active); before the caller deactivates.
  void StopAudio();
  // Blocks processed so far.
  long BlocksProcessed() const { return mBlocks.load(); }

  // The window's contents as the screen shows them, as 32-bit RGB words.
  bool Capture(std::vector<uint32_t>& pixels, int& width, int& height);

private:
  explicit EditorSession(const Settings& settings) : mSettings(settings) {}
  void AudioLoop();

  Settings mSettings;
  EditorRunLoop mLoop; // outlives the plug-in, which unregisters from it as it goes
  std::unique_ptr<LoadedPlugin> mPlugin;
  std::unique_ptr<HostWindow> mWindow;
  std::unique_ptr<PluginEditor> mEditor;

  std::thread mAudio;
  std::atomic<bool> mStopAudio{false};
  std::atomic<long> mBlocks{0};
  std::mutex mAutomationMutex;                          // the host's own hand-over to its audio thread
  std::vector<std::pair<uint32_t, double>> mAutomation; // parameter id, value
  std::vector<uint32_t> mParameterIds;                  // main thread, by index
};

} // namespace plughost
