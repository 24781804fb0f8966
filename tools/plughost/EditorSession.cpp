/*
 * Ties a plug-in, its editor, a host window and an audio thread into one running session. Start
 * builds them in that order, with the thread last, and the destructor takes them apart with the
 * thread first. The caller then opens the editor and drives the main loop through RunOnce,
 * RunUntil or RunFor, while AudioLoop feeds blocks to the plug-in. The two threads share the
 * plug-in, the automation list under its mutex, and two atomics: the stop flag and the block
 * count.
 */
#include "EditorSession.h"

#include "ClapPlugin.h"
#include "PluginLoader.h"
#include "TestSignal.h"

namespace plughost {

std::unique_ptr<EditorSession> EditorSession::Start(const Settings& settings, std::string& error) {
  std::unique_ptr<EditorSession> session(new EditorSession(settings));
  EditorSession& s = *session;
  // A CLAP plug-in looks for the host's timers in its init, so the loop is there before.
  if (FormatOfModule(settings.pluginPath) == ModuleFormat::Clap)
    s.mPlugin = ClapPlugin::Open(settings.pluginPath, settings.pluginId, error,
                                 [&](ClapHost& host) { PrepareClapHost(host, s.mLoop, settings.host); });
  else
    s.mPlugin = LoadPlugin(settings.pluginPath, settings.pluginId, error);
  if (!s.mPlugin)
    return nullptr;

  // The size is only a starting point; OpenEditor fits the window to the editor.
  s.mWindow = HostWindow::Create("plughost: " + s.mPlugin->Describe().name, 800, 534, s.mLoop, error);
  if (!s.mWindow)
    return nullptr;

  // The host grants every size its plug-in asks for, and its window follows.
  s.mEditor = MakePluginEditor(
      *s.mPlugin, s.mLoop, settings.host,
      [&s](int w, int h) {
        // s refers to the session on the heap, so the reference stays good after Start hands the
        // pointer over.
        s.mWindow->Resize(w, h);
        return true;
      },
      error);
  if (!s.mEditor)
    return nullptr;

  if (!s.mPlugin->Activate(settings.sampleRate, settings.blockSize)) {
    error = "the plug-in refused to activate";
    return nullptr;
  }
  // Comes last because the thread uses the activated plug-in from its first block on.
  s.mAudio = std::thread([&s] { s.AudioLoop(); });
  return session;
}

// The flag is read once per block, so the join may wait for the current block and its sleep. A
// second call finds nothing to join, which lets the destructor follow an explicit call.
void EditorSession::StopAudio() {
  mStopAudio = true;
  if (mAudio.joinable())
    mAudio.join();
}

// The thread must end before the plug-in it calls is deactivated, and the editor must go before
// the plug-in and the window it sits in. The null checks serve a Start that failed halfway.
EditorSession::~EditorSession() {
  StopAudio();
  if (mEditor)
    mEditor->Close();
  mEditor.reset();
  if (mPlugin)
    mPlugin->Deactivate();
  mPlugin.reset();
  mWindow.reset();
}

bool EditorSession::OpenEditor(std::string& error) {
  if (!mEditor->Open(mWindow->Parent(), error))
    return false;
  int w = 0, h = 0;
  if (mEditor->Size(w, h) && w > 0 && h > 0)
    mWindow->Resize(w, h);
  return true;
}

void EditorSession::CloseEditor() {
  mEditor->Close();
}

void EditorSession::RunOnce(std::chrono::milliseconds limit) {
  mLoop.RunOnce(limit);
  mWindow->ProcessEvents();
  mEditor->Idle();
}

// The condition is tested before the clock, so one that became true during the last pass still
// counts, and a limit of 0 still tests it once.
bool EditorSession::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    RunOnce();
  }
  return true;
}

void EditorSession::RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// The ids are fetched on the first call and kept, so later calls need no parameter list. An index
// past the end is ignored.
void EditorSession::Automate(size_t parameterIndex, double value) {
  if (mParameterIds.empty())
    for (const ParameterDescription& p : mPlugin->Parameters())
      mParameterIds.push_back(p.id);
  if (parameterIndex >= mParameterIds.size())
    return;
  std::lock_guard<std::mutex> lock(mAutomationMutex);
  mAutomation.emplace_back(mParameterIds[parameterIndex], value);
}

// Paced as a sound card would be: one block per block's time, the tone looping.
void EditorSession::AudioLoop() {
  const AudioData tone = MakeTestSignal(4.0, mSettings.sampleRate);
  const float gain = mSettings.silent ? 0.f : 1.f;
  const int frames = mSettings.blockSize;
  std::vector<float> left(static_cast<size_t>(frames)), right(left), outL(left), outR(left);
  const float* in[2] = {left.data(), right.data()};
  float* out[2] = {outL.data(), outR.data()};
  AudioBlock<float> block;
  block.main = in;
  block.mainChannels = 2;
  block.outputs = out;
  block.outputChannels = 2;
  block.frames = frames;
  // At the defaults, 256 frames at 48000 Hz make about 5.33 ms.
  const auto period = std::chrono::duration<double>(frames / mSettings.sampleRate);
  auto next = std::chrono::steady_clock::now();
  size_t position = 0;
  std::vector<std::pair<uint32_t, double>> automation;
  while (!mStopAudio.load()) {
    {
      // Swapping the lists keeps the lock short: the main thread never waits for a block to be
      // processed. The values are queued before Process, so they reach the plug-in ahead of this
      // block.
      std::lock_guard<std::mutex> lock(mAutomationMutex);
      automation.swap(mAutomation);
    }
    for (auto [id, value] : automation)
      mPlugin->QueueParameterById(id, value);
    automation.clear();
    for (int i = 0; i < frames; ++i, position = (position + 1) % tone.Frames()) {
      left[static_cast<size_t>(i)] = gain * static_cast<float>(tone.channels[0][position]);
      right[static_cast<size_t>(i)] = gain * static_cast<float>(tone.channels[1][position]);
    }
    mPlugin->Process(block);
    ++mBlocks;
    // The deadline moves on from the previous one, not from the current time, so small delays do
    // not add up; after a late block the sleep is shorter or none.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    std::this_thread::sleep_until(next);
  }
}

bool EditorSession::Capture(std::vector<uint32_t>& pixels, int& width, int& height) {
  width = mWindow->Width();
  height = mWindow->Height();
  return mWindow->Capture(pixels);
}

} // namespace plughost
