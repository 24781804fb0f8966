#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "ProgramFixture.h"
#include "WindowCapture.h"
#include "engine/Brindlewick.h"
#include "iplug/app/AppSettings.h"
#include "support/Signals.h"

using namespace app_test;

namespace {

constexpr int kToneFrames = 64 * 400;

// The four inputs: a main pair that steps between quiet and over full scale, so that the
// compressor and the soft clipper work on it, and a quieter sidechain pair; as JACK carries
// them, in floats.
std::array<std::vector<float>, 4> Tones() {
  const double freqs[4] = {440.0, 660.0, 110.0, 220.0};
  const double amps[4] = {1.6, 1.3, 0.3, 0.3};
  std::array<std::vector<float>, 4> tones;
  for (int c = 0; c < 4; ++c) {
    const std::vector<double> s = testing_support::Sine(kToneFrames, freqs[c], 48000.0, amps[c]);
    tones[c].resize(kToneFrames);
    for (int i = 0; i < kToneFrames; ++i)
      tones[c][i] = static_cast<float>(c < 2 && (i / 4000) % 2 ? s[i] * 0.25 : s[i]);
  }
  return tones;
}

// The engine on the same input, started as the program starts it: a stream at 48 kHz in
// blocks of 64, after a stretch of silence.
std::array<std::vector<double>, 2> Predict(const std::array<std::vector<float>, 4>& tones) {
  Brindlewick plugin{iplug::PluginCreationInfo{}};
  plugin.AppStartStream(48000.0, 64);
  std::array<std::vector<double>, 4> in;
  for (int c = 0; c < 4; ++c)
    in[c].assign(tones[c].begin(), tones[c].end());
  std::array<std::vector<double>, 2> out{std::vector<double>(kToneFrames), std::vector<double>(kToneFrames)};
  std::vector<double> silence(64, 0.0), sink(64);
  for (int block = 0; block < 750; ++block) {
    const double* si[4] = {silence.data(), silence.data(), silence.data(), silence.data()};
    double* so[2] = {sink.data(), sink.data()};
    plugin.AppProcess(si, 4, so, 2, 64);
  }
  for (int offset = 0; offset < kToneFrames; offset += 64) {
    const double* inputs[4] = {in[0].data() + offset, in[1].data() + offset, in[2].data() + offset,
                               in[3].data() + offset};
    double* outputs[2] = {out[0].data() + offset, out[1].data() + offset};
    plugin.AppProcess(inputs, 4, outputs, 2, 64);
  }
  return out;
}

// The largest difference at the delay (JACK's graph and the program's buffering) that fits best.
double BestMatch(const std::array<std::vector<float>, 2>& recorded,
                 const std::array<std::vector<double>, 2>& predicted, int& delay) {
  double best = INFINITY;
  for (int d = 0; d <= 1024; ++d) {
    double worst = 0.0;
    for (int c = 0; c < 2 && worst < best; ++c)
      for (int i = 0; i + d < kToneFrames && worst < best; ++i)
        worst = std::max(worst, std::fabs(recorded[c][i + d] - predicted[c][i]));
    if (worst < best) {
      best = worst;
      delay = d;
    }
  }
  return best;
}

void WriteJackSettings(const std::string& path) {
  iplug::AppSettings settings;
  settings.audio.api = "jack";
  std::string error;
  ASSERT_TRUE(iplug::WriteSettingsFile(path, settings, error)) << error;
}

class Program : public ProgramFixture {
protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    WriteJackSettings(SettingsPath());
    ASSERT_TRUE(StartJack()) << ReadFile(Log("jackd.log"));
    program = StartProgram("program.log");
    ASSERT_TRUE(WaitForProgramPorts(20000)) << ReadFile(Log("program.log")) << ReadFile(Log("jackd.log"));
  }
  void TearDown() override {
    program.reset();
    ProgramFixture::TearDown();
  }

  // File > Quit, clicked: the menu opens under "File", Quit is its second item (the window sits
  // at the screen's origin, there being no window manager).
  bool QuitFromTheMenu() {
    const unsigned long window = FindWindow();
    const std::string id = std::to_string(window);
    if (!window || !Xdotool({"mousemove", "--window", id, "18", "11", "click", "1"}))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return Xdotool({"mousemove", "--window", id, "44", "63"}) && Xdotool({"click", "1"});
  }

  // A click on the editor's bare panel gives its window the focus, then the key goes there.
  void TypeIntoTheEditor(const std::string& key) {
    const unsigned long window = FindWindow();
    ASSERT_NE(window, 0u) << ReadFile(Log("search.log"));
    WindowShot shot;
    ASSERT_TRUE(WaitFor(
        [&] {
          return CaptureWindow(mEnv["DISPLAY"], window, shot) && shot.At(5, shot.height - 9) == 0x232323;
        },
        10000));
    ASSERT_TRUE(Xdotool({"mousemove", "--window", std::to_string(window), "5",
                         std::to_string(shot.height - 9), "click", "1"}));
    ASSERT_TRUE(Xdotool({"key", key}));
  }

  std::unique_ptr<ChildProcess> program;
};

} // namespace

TEST_F(Program, CompressesAToneOnItsFourInputsAndQuitsFromTheMenu) {
  ToneClient client("tone");
  ASSERT_TRUE(client.Open());
  ASSERT_TRUE(client.ConnectTo("Brindlewick"));
  const auto tones = Tones();
  const unsigned long window = FindWindow();
  client.Play(tones);
  // While the tone plays, the idle timer hands the levels to the editor: the input meter's bar
  // turns green.
  bool meterLit = false;
  WindowShot shot;
  WaitFor(
      [&] {
        if (client.Done())
          return true;
        if (CaptureWindow(mEnv["DISPLAY"], window, shot)) {
          const uint32_t p = shot.At(300, shot.height - 534 + 28);
          meterLit = ((p >> 8) & 0xFF) > 200 && (p >> 16) < 160;
        }
        return meterLit;
      },
      20000);
  EXPECT_TRUE(meterLit) << "the input meter's bar";
  ASSERT_TRUE(WaitFor([&] { return client.Done(); }, 20000));

  int delay = -1;
  const double error = BestMatch(client.Recording(), Predict(tones), delay);
  EXPECT_LT(error, 2e-6) << "at a delay of " << delay
                         << " frames; the program said: " << ReadFile(Log("program.log"));
  EXPECT_LE(delay, 128) << "the stream runs in blocks of 64 without a FIFO";
  double changed = 0.0;
  for (int i = 0; i + delay < kToneFrames; ++i)
    changed = std::max(changed, double(std::fabs(client.Recording()[0][i + delay] - tones[0][i])));
  EXPECT_GT(changed, 0.1) << "the program passed its input through unprocessed";

  ASSERT_TRUE(QuitFromTheMenu()) << ReadFile(Log("xdotool.log"));
  EXPECT_EQ(program->Wait(20000), 0) << ReadFile(Log("program.log"));
  EXPECT_TRUE(program->GroupGone());
  EXPECT_FALSE(client.PortExists("Brindlewick:inport 0"));
  EXPECT_EQ(iplug::ReadSettingsFile(SettingsPath()).audio.outputDevice, "system");
}

TEST_F(Program, HoldsTheEditorInItsWindowAndFollowsItsCornerHandle) {
  const unsigned long window = FindWindow();
  ASSERT_NE(window, 0u) << ReadFile(Log("search.log"));
  WindowShot shot;
  ASSERT_TRUE(WaitFor(
      [&] { return CaptureWindow(mEnv["DISPLAY"], window, shot) && shot.At(5, shot.height - 9) == 0x232323; },
      10000))
      << "the editor's panel grey in its lower left corner";
  EXPECT_EQ(shot.width, 800);
  const int menuHeight = shot.height - 534;
  EXPECT_GT(menuHeight, 0) << "the menu above the editor";

  // The corner handle, dragged down and to the right, scales the editor and the window with it.
  ASSERT_TRUE(Xdotool({"mousemove", "--window", std::to_string(window), "796",
                       std::to_string(shot.height - 4), "mousedown", "1"}));
  for (int step = 1; step <= 4; ++step)
    ASSERT_TRUE(Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(796 + 50 * step),
                         std::to_string(shot.height + 30 * step)}));
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  WindowShot bigger;
  EXPECT_TRUE(
      WaitFor([&] { return CaptureWindow(mEnv["DISPLAY"], window, bigger) && bigger.width > 900; }, 10000))
      << "width " << bigger.width;
  EXPECT_NEAR(bigger.height - menuHeight, bigger.width * 534.0 / 800.0, 2.0)
      << "the editor keeps its proportions";
}

TEST_F(Program, ASecondStartExitsWithZeroAndLeavesTheFirstRunning) {
  ChildProcess second({BRINDLEWICK_PROGRAM}, mEnv, Log("second.log"));
  EXPECT_EQ(second.Wait(20000), 0);
  EXPECT_NE(ReadFile(Log("second.log")).find("already running"), std::string::npos)
      << ReadFile(Log("second.log"));
  EXPECT_TRUE(program->Running());

  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(20000), 0) << ReadFile(Log("program.log"));
  EXPECT_TRUE(program->GroupGone());
}

// A fresh machine: no sound card, no sequencer, no JACK server, and neither the configuration
// folder nor the one above it yet; without a runtime folder the lock goes in the configuration
// folder.
class FreshMachine : public ProgramFixture {
protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    mEnv["XDG_CONFIG_HOME"] = mFolder + "/home/.config";
    mEnv["XDG_RUNTIME_DIR"] = "";
  }
};

TEST_F(FreshMachine, HoldsTheOneInstanceGuardFromTheVeryFirstStart) {
  const std::string lock = mFolder + "/home/.config/Brindlewick/instance.lock";
  auto first = StartProgram("first.log");
  // The lock file holds "pid window"; the window is there once the first start is up.
  auto published = [&] {
    unsigned long pid = 0, window = 0;
    return std::sscanf(ReadFile(lock).c_str(), "%lu %lu", &pid, &window) == 2 && window != 0;
  };
  ASSERT_TRUE(WaitFor(published, 20000)) << ReadFile(Log("first.log"));
  EXPECT_EQ(ReadFile(Log("first.log")).find("without the one-instance guard"), std::string::npos)
      << ReadFile(Log("first.log"));

  auto second = StartProgram("second.log");
  EXPECT_EQ(second->Wait(20000), 0) << ReadFile(Log("second.log"));
  EXPECT_NE(ReadFile(Log("second.log")).find("already running"), std::string::npos)
      << ReadFile(Log("second.log"));
  EXPECT_TRUE(first->Running());
}

// Probing every API's devices and, in Preferences, the MIDI ports finds nothing; the terminal
// gets our own words for it and none of the libraries'.
TEST_F(FreshMachine, SaysThereIsNoDeviceInItsOwnWordsOnly) {
  auto program = StartProgram("program.log");
  const unsigned long box = FindWindow("Error");
  ASSERT_NE(box, 0u) << ReadFile(Log("program.log"));
  ASSERT_TRUE(Xdotool({"windowfocus", std::to_string(box)}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_NE(FindWindow("Preferences"), 0u);
  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(20000), 0);

  const std::string log = ReadFile(Log("program.log"));
  EXPECT_NE(log.find("no usable audio device"), std::string::npos) << log;
  for (const char* noise : {"ALSA lib", "MidiInAlsa", "MidiOutAlsa"})
    EXPECT_EQ(log.find(noise), std::string::npos) << log;
}

TEST_F(Program, KeepsRunningWhenTheServerStopsAndAsksForADeviceAfterTheErrorBox) {
#if defined(__SANITIZE_THREAD__)
  // RtAudio closes a stream the JACK server dropped on a thread of its own that ends with
  // pthread_exit; under ThreadSanitizer that thread's forced unwinding now and then ends in
  // std::terminate inside the library, before our code sees the lost stream.
  GTEST_SKIP() << "under ThreadSanitizer RtAudio's JACK close thread (ended by pthread_exit) now and then "
                  "ends in std::terminate";
#endif
  StopJack();
  EXPECT_TRUE(WaitFor(
      [&] { return ReadFile(Log("program.log")).find("stream was lost") != std::string::npos; }, 20000))
      << ReadFile(Log("program.log"));
  EXPECT_TRUE(program->Running());
  // The one error box, and Preferences only once it is closed.
  const unsigned long box = FindWindow("Error");
  ASSERT_NE(box, 0u) << ReadFile(Log("program.log"));
  EXPECT_EQ(FindWindow("Preferences", 0), 0u) << "Preferences would cover the box";
  // Without a window manager the box takes the keyboard only when given it.
  ASSERT_TRUE(Xdotool({"windowfocus", std::to_string(box)}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_NE(FindWindow("Preferences"), 0u);

  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(20000), 0) << ReadFile(Log("program.log"));
  EXPECT_EQ(iplug::ReadSettingsFile(SettingsPath()).audio.api, "jack");
  EXPECT_TRUE(program->GroupGone());
}

// JACK's own tools and session managers change the server's buffer size while clients run.
TEST_F(Program, FollowsTheServersNewBufferSizeAndKeepsPassingSound) {
  ChildProcess resize({"jack_bufsize", "512"}, mEnv, Log("bufsize.log"));
  ASSERT_EQ(resize.Wait(10000), 0) << ReadFile(Log("bufsize.log"));
  ASSERT_TRUE(WaitFor(
      [&] { return ReadFile(Log("program.log")).find("now runs at 512 frames") != std::string::npos; },
      10000))
      << ReadFile(Log("program.log")) << ReadFile(Log("bufsize.log")) << ReadFile(Log("jackd.log"));
  ASSERT_TRUE(WaitForProgramPorts(10000)) << ReadFile(Log("program.log"));

  ToneClient client("tone");
  ASSERT_TRUE(client.Open());
  ASSERT_TRUE(client.ConnectTo("Brindlewick"));
  const auto tones = Tones();
  client.Play(tones);
  ASSERT_TRUE(WaitFor([&] { return client.Done(); }, 20000));
  double loudest = 0.0;
  for (float sample : client.Recording()[0])
    loudest = std::max(loudest, double(std::fabs(sample)));
  EXPECT_GT(loudest, 0.1) << "silence after the change";

  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(20000), 0) << ReadFile(Log("program.log"));
  EXPECT_EQ(iplug::ReadSettingsFile(SettingsPath()).audio.bufferSize, 512) << "the size the stream had";
}

TEST_F(Program, QuitsOnCtrlQTypedWhileTheEditorHasTheFocus) {
  // The editor has no use for the key, so the window's accelerator must get it.
  ASSERT_NO_FATAL_FAILURE(TypeIntoTheEditor("ctrl+q"));
  EXPECT_EQ(program->Wait(20000), 0) << ReadFile(Log("program.log"));
  EXPECT_TRUE(program->GroupGone());
}

TEST_F(Program, ReadManualWithoutAnOpenerSaysSoInTheWindow) {
  program->Signal(SIGTERM);
  ASSERT_EQ(program->Wait(20000), 0) << ReadFile(Log("program.log"));
  const std::string bare = mFolder + "/no-opener";
  std::filesystem::create_directories(bare);
  mEnv["PATH"] = bare;
  program = StartProgram("program.log");
  ASSERT_TRUE(WaitForProgramPorts(20000)) << ReadFile(Log("program.log"));

  ASSERT_NO_FATAL_FAILURE(TypeIntoTheEditor("F1"));
  EXPECT_NE(FindWindow("Read Manual"), 0u) << "no box; the program said: " << ReadFile(Log("program.log"));
  EXPECT_NE(ReadFile(Log("program.log")).find("cannot start xdg-open"), std::string::npos);
  EXPECT_TRUE(program->Running());
}
