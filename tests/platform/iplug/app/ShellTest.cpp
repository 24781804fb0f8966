/*
 * Runs the standalone application's shell from start to stop, with a UI double that records
 * message boxes and settings kept in a temporary folder. A test hands the shell the creation lock,
 * a function that makes the plug-in and the double, then looks at the recorded calls and at what
 * the shell reports. The fixture names a JACK server that is not running, so opening audio with
 * that API fails the same way on any machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/app/AppShell.h"

namespace {

// Records what the shell shows instead of showing it.
class RecordingUI : public iplug::IAppUI {
public:
  void ShowMessageBox(const std::string& title, const std::string& text,
                      std::function<void()> closed) override {
    boxes.emplace_back(title, text);
    closings.push_back(std::move(closed));
  }
  void ShowPreferences() override { ++preferences; }
  // The user closes the last box.
  void CloseBox() {
    // A box may come without a closing handler, and calling an empty std::function would throw.
    // The handler stays in the list, so a second call without a new box would run it again.
    if (closings.back())
      closings.back()();
  }
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::function<void()>> closings;
  int preferences = 0;
};

std::unique_ptr<iplug::IPlugAPP> MakeBrindlewick(const iplug::PluginCreationInfo& info) {
  return std::make_unique<Brindlewick>(info);
}

class ShellTest : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
    // array.
    char pattern[] = "/tmp/brindlewick-shell-XXXXXX";
    folder = mkdtemp(pattern);
    // Only the path is set here. A test that does not call WriteSettings starts with neither the
    // file nor its folder.
    settingsPath = folder + "/Brindlewick/settings.ini";
    // A JACK server of a name nobody runs, never started on our behalf.
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_DEFAULT_SERVER", ("brindlewick-none-" + std::to_string(getpid())).c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void WriteSettings(const std::string& text) {
    // An ofstream creates no folders, and its failure to open would go unnoticed here.
    std::filesystem::create_directories(folder + "/Brindlewick");
    std::ofstream(settingsPath) << text;
  }

  std::string folder, settingsPath;
  std::mutex creationLock;
  RecordingUI ui;
};

} // namespace

TEST_F(ShellTest, NoUsableDeviceShowsTheErrorBoxThenPreferencesAndStaysUsable) {
  WriteSettings("[audio]\napi = jack\nbuffer_size = 256\n");
  iplug::AppShell shell(settingsPath);
  ASSERT_TRUE(shell.Start(creationLock, &MakeBrindlewick, ui));

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].first, "Error");
  EXPECT_EQ(ui.boxes[0].second, "Please check your soundcard settings in Preferences");
  EXPECT_EQ(ui.preferences, 0) << "Preferences would cover the box";
  // Preferences open from the box's closing handler, so the count goes from 0 to 1 only now.
  ui.CloseBox();
  EXPECT_EQ(ui.preferences, 1);
  EXPECT_FALSE(shell.StreamRunning());

  // The plug-in is there and idles; choosing again tells the user again.
  ASSERT_NE(shell.Plugin(), nullptr);
  for (int i = 0; i < 3; ++i)
    shell.Idle();
  iplug::AppSettings again = shell.Settings();
  // 512 differs from the 256 in the file, so the last check can tell the new choice from the old
  // content. It is written although Apply returns false for want of a device.
  again.audio.bufferSize = 512;
  EXPECT_FALSE(shell.Apply(again));
  EXPECT_EQ(ui.boxes.size(), 2u);

  shell.Stop();
  const iplug::AppSettings written = iplug::ReadSettingsFile(settingsPath);
  EXPECT_EQ(written.audio.api, "jack") << "the user's API is kept for when the server runs";
  EXPECT_EQ(written.audio.bufferSize, 512);
}

TEST_F(ShellTest, CreatesThePluginUnderTheLockWithItsHostObject) {
  WriteSettings("[audio]\napi = jack\n");
  iplug::AppShell shell(settingsPath);
  iplug::IPlugAPPHost* host = nullptr;
  bool lockHeld = false;
  ASSERT_TRUE(shell.Start(
      creationLock,
      [&](const iplug::PluginCreationInfo& info) {
        host = info.host;
        lockHeld = !creationLock.try_lock();
        if (!lockHeld)
          creationLock.unlock();
        return MakeBrindlewick(info);
      },
      ui));
  // The shell is itself the host object: the plug-in is given its address on creation and hands
  // the same one back.
  EXPECT_EQ(host, &shell);
  EXPECT_TRUE(lockHeld);
  EXPECT_EQ(static_cast<Brindlewick*>(shell.Plugin())->GetAppHost(), &shell);
}

TEST_F(ShellTest, APluginThatCannotBeMadeEndsTheStart) {
  iplug::AppShell shell(settingsPath);
  // The return type is spelled out because a body that only throws would deduce void. The
  // exception must not leave Start: it counts as a failed start, just like the null plug-in below.
  EXPECT_FALSE(shell.Start(
      creationLock,
      [](const iplug::PluginCreationInfo&) -> std::unique_ptr<iplug::IPlugAPP> { throw std::bad_alloc(); },
      ui));
  EXPECT_FALSE(shell.Start(
      creationLock, [](const iplug::PluginCreationInfo&) { return nullptr; }, ui));
  EXPECT_EQ(shell.Plugin(), nullptr);
}
