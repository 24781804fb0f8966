#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramProcess.h"
#include "engine/Brindlewick.h"
#include "iplug/app/AppPaths.h"
#include "iplug/app/AppSettings.h"
#include "iplug/app/win/AppResourceIds.h"
#include "iplug/win/WideText.h"
#include "support/Signals.h"

using namespace app_test;

namespace {

constexpr int kRate = 48000;
constexpr int kLeadFrames = kRate; // silence before the tone
constexpr int kToneFrames = 64 * 400;
constexpr int kTailFrames = 4 * kRate; // and after it, while the program runs on
constexpr int kWaitMs = 30000;

// The folder the wrapper script made the Wine user's HOME, with the ALSA files of its device.
std::string TestHome() {
  const char* home = std::getenv("BRINDLEWICK_TEST_HOME");
  return home ? home : "";
}

class ProgramTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(TestHome().empty()) << "run through run-under-wine.sh";
    settingsPath = iplug::AppSettingsPath("Brindlewick");
    DeleteFileW(iplug::Widen(settingsPath).c_str());
  }

  std::unique_ptr<ProgramProcess> Start(const char* logName) {
    logs.push_back(WindowsPath(TestHome() + "/" + logName));
    auto program = std::make_unique<ProgramProcess>(WindowsPath(BRINDLEWICK_PROGRAM), logs.back());
    EXPECT_TRUE(program->Started());
    return program;
  }
  std::string Log(size_t index = 0) const { return index < logs.size() ? ReadWholeFile(logs[index]) : ""; }

  static HWND MainWindow(const ProgramProcess& program) {
    return program.FindWindowOf(L"Brindlewick", L"Brindlewick", kWaitMs);
  }
  // What the menu's item sends: the same command, to the same window.
  static void MenuCommand(HWND window, int command) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  }

  void WriteSettings(const iplug::AppSettings& settings) {
    std::string error;
    ASSERT_TRUE(iplug::WriteSettingsFile(settingsPath, settings, error)) << error;
  }

  std::string settingsPath;
  std::vector<std::wstring> logs;
};

// ---- No device: HOME without an ALSA configuration, where Wine lists no audio device.

class NoDevice : public ProgramTest, public testing::WithParamInterface<const char*> {};

TEST_P(NoDevice, ShowsTheErrorBoxThenPreferencesAndKeepsRunning) {
  iplug::AppSettings settings;
  settings.audio.api = GetParam();
  WriteSettings(settings);
  auto program = Start("program.log");

  const HWND box = program->FindWindowOf(L"#32770", L"Error", kWaitMs);
  ASSERT_NE(box, nullptr) << Log();
  const std::vector<std::wstring> texts = ChildTexts(box, L"Static");
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Please check your soundcard settings in Preferences"),
            texts.end());
  EXPECT_EQ(program->FindWindowOf(L"#32770", L"Preferences", 0), nullptr) << "Preferences waits for the box";
  Click(box, IDOK);

  const HWND preferences = program->FindWindowOf(L"#32770", L"Preferences", kWaitMs);
  ASSERT_NE(preferences, nullptr) << Log();
  EXPECT_EQ(SendDlgItemMessageW(preferences, IDC_OUTPUT_DEVICE, CB_GETCOUNT, 0, 0), 1) << "\"none\" alone";
  Click(preferences, IDCANCEL);
  ASSERT_TRUE(
      WaitFor([&] { return program->FindWindowOf(L"#32770", L"Preferences", 0) == nullptr; }, kWaitMs));

  EXPECT_TRUE(program->Running());
  MenuCommand(MainWindow(*program), IDM_QUIT);
  EXPECT_EQ(program->Wait(kWaitMs), 0) << Log();
  EXPECT_NE(Log().find("no usable audio device"), std::string::npos) << Log();
  EXPECT_EQ(iplug::ReadSettingsFile(settingsPath).audio.api, GetParam()) << "kept though it has no device";
}

INSTANTIATE_TEST_SUITE_P(Apis, NoDevice, testing::Values("wasapi", "ds"));

// ---- WASAPI on ALSA's file device: capture.raw is the input, playback.raw the output.

// The main pair steps between quiet and over full scale, so that the compressor and the soft
// clipper work on it, after a second of silence; as the files carry it, in floats.
std::array<std::vector<float>, 2> Tone() {
  const double freqs[2] = {440.0, 660.0};
  const double amps[2] = {1.6, 1.3};
  std::array<std::vector<float>, 2> tone;
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> s = testing_support::Sine(kToneFrames, freqs[c], kRate, amps[c]);
    tone[c].assign(kLeadFrames + kToneFrames + kTailFrames, 0.f);
    for (int i = 0; i < kToneFrames; ++i)
      tone[c][kLeadFrames + i] = static_cast<float>((i / 4000) % 2 ? s[i] * 0.25 : s[i]);
  }
  return tone;
}

// The engine on the same input, started as the program starts it: at 48 kHz in blocks of 64,
// the sidechain unconnected (the device has two inputs).
std::array<std::vector<double>, 2> Predict(const std::array<std::vector<float>, 2>& tone) {
  Brindlewick plugin{iplug::PluginCreationInfo{}};
  plugin.AppStartStream(kRate, 64);
  const int frames = static_cast<int>(tone[0].size()) / 64 * 64;
  std::array<std::vector<double>, 2> in, out;
  for (int c = 0; c < 2; ++c) {
    in[c].assign(tone[c].begin(), tone[c].begin() + frames);
    out[c].assign(frames, 0.0);
  }
  for (int offset = 0; offset < frames; offset += 64) {
    const double* inputs[4] = {in[0].data() + offset, in[1].data() + offset, nullptr, nullptr};
    double* outputs[2] = {out[0].data() + offset, out[1].data() + offset};
    plugin.AppProcess(inputs, 4, outputs, 2, 64);
  }
  return out;
}

void WriteRaw(const std::wstring& path, const std::array<std::vector<float>, 2>& channels) {
  std::vector<float> interleaved;
  for (size_t i = 0; i < channels[0].size(); ++i) {
    interleaved.push_back(channels[0][i]);
    interleaved.push_back(channels[1][i]);
  }
  FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), file);
  std::fclose(file);
}

std::array<std::vector<float>, 2> ReadRaw(const std::wstring& path) {
  const std::string bytes = ReadWholeFile(path);
  std::array<std::vector<float>, 2> channels;
  const size_t frames = bytes.size() / (2 * sizeof(float));
  const auto* samples = reinterpret_cast<const float*>(bytes.data());
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < 2; ++c)
      channels[c].push_back(samples[2 * i + c]);
  return channels;
}

size_t FileFrames(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    return 0;
  return static_cast<size_t>(data.nFileSizeLow) / (2 * sizeof(float));
}

int FirstSound(const std::vector<float>& samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > 1e-3f)
      return static_cast<int>(i);
  return -1;
}

// The largest difference over the tone and a stretch after it, at the offset near the first
// sound that fits best: the offsets of capture and playback are not fixed.
double Match(const std::array<std::vector<float>, 2>& recorded,
             const std::array<std::vector<double>, 2>& predicted, int& delay) {
  const int predictedStart = FirstSound(std::vector<float>(predicted[0].begin(), predicted[0].end()));
  const int recordedStart = FirstSound(recorded[0]);
  if (predictedStart < 0 || recordedStart < 0)
    return INFINITY;
  const int compared = kToneFrames + kRate / 2;
  double best = INFINITY;
  for (int d = recordedStart - predictedStart - 64; d <= recordedStart - predictedStart + 64; ++d) {
    double worst = 0.0;
    for (int c = 0; c < 2 && worst < best; ++c)
      for (int i = predictedStart; i < predictedStart + compared && worst < best; ++i) {
        const int j = i + d;
        const double r = j >= 0 && j < static_cast<int>(recorded[c].size()) ? recorded[c][j] : INFINITY;
        worst = std::max(worst, std::fabs(r - predicted[c][i]));
      }
    if (worst < best) {
      best = worst;
      delay = d;
    }
  }
  return best;
}

class FileDevice : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure())
      return;
    capture = WindowsPath(TestHome() + "/capture.raw");
    playback = WindowsPath(TestHome() + "/playback.raw");
    tone = Tone();
    WriteRaw(capture, tone);
    DeleteFileW(playback.c_str());
    iplug::AppSettings settings;
    settings.audio.api = "wasapi";
    settings.midi.inputPort = "Keyboard"; // not there: said on stderr, nothing more
    WriteSettings(settings);
  }

  // Until the output holds the tone and half a second after it, from the stream's start.
  bool WaitForTheTone() {
    return WaitFor([&] { return FileFrames(playback) >= kLeadFrames + kToneFrames + kRate; }, kWaitMs);
  }

  std::wstring capture, playback;
  std::array<std::vector<float>, 2> tone;
};

TEST_F(FileDevice, CompressesAToneAsTheEngineDoesAndQuitsFromTheMenu) {
  auto program = Start("program.log");
  const HWND window = MainWindow(*program);
  ASSERT_NE(window, nullptr) << Log();
  // The editor's panel grey, then, while the tone plays, the input meter's bar turns green: the
  // idle timer hands the levels on.
  const HWND area = FindWindowExW(window, nullptr, L"BrindlewickEditorArea", nullptr);
  ASSERT_NE(area, nullptr);
  int width = 0, height = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto shot = CaptureClient(area, width, height);
        return shot.size() > 525u * width && shot[525u * width + 5] == 0x232323;
      },
      kWaitMs))
      << "the editor's panel in its lower left corner";
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 534);
  bool meterLit = false;
  WaitFor(
      [&] {
        const auto shot = CaptureClient(area, width, height);
        for (int y = 5; y < 49 && !meterLit && shot.size() >= 49u * width; ++y)
          for (int x = 200; x < 500 && !meterLit; ++x) {
            const uint32_t p = shot[static_cast<size_t>(y) * width + x];
            meterLit = ((p >> 8) & 0xFF) > 200 && (p >> 16) > 80 && (p >> 16) < 160 && (p & 0xFF) < 60;
          }
        return meterLit || FileFrames(playback) >= kLeadFrames + kToneFrames + kRate;
      },
      kWaitMs);
  EXPECT_TRUE(meterLit) << "the input meter's bar";
  ASSERT_TRUE(WaitForTheTone()) << FileFrames(playback) << " frames played\n" << Log();

  int delay = 0;
  const auto recorded = ReadRaw(playback);
  const double error = Match(recorded, Predict(tone), delay);
  EXPECT_LT(error, 2e-6) << "at a delay of " << delay << " frames";
  double changed = 0.0;
  for (int i = kLeadFrames; i < kLeadFrames + kToneFrames && i + delay < static_cast<int>(recorded[0].size());
       ++i)
    changed = std::max(changed, double(std::fabs(recorded[0][i + delay] - tone[0][i])));
  EXPECT_GT(changed, 0.1) << "the program passed its input through unprocessed";

  // A second start raises the first one's window and leaves it running.
  auto second = Start("second.log");
  EXPECT_EQ(second->Wait(kWaitMs), 0) << Log(1);
  EXPECT_NE(Log(1).find("already running"), std::string::npos) << Log(1);
  EXPECT_TRUE(program->Running());

  MenuCommand(window, IDM_ABOUT);
  const HWND about = program->FindWindowOf(L"#32770", L"About Brindlewick", kWaitMs);
  ASSERT_NE(about, nullptr);
  const std::vector<std::wstring> texts = ChildTexts(about, L"Static");
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Brindlewick\nVersion 1.0.0\nby QuillfenDSP"),
            texts.end());
  Click(about, IDOK);

  MenuCommand(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kWaitMs), 0) << Log();
  EXPECT_NE(Log().find("MIDI input \"Keyboard\" is not there"), std::string::npos) << Log();
  const iplug::AppSettings saved = iplug::ReadSettingsFile(settingsPath);
  EXPECT_EQ(saved.audio.api, "wasapi");
  EXPECT_FALSE(saved.audio.outputDevice.empty());
  EXPECT_EQ(saved.audio.sampleRate, kRate);
  EXPECT_EQ(saved.midi.inputPort, "Keyboard") << "a port that is gone stays chosen";
}

// Output left set to "none" in the dialog: the running stream plays the left channel silent
// from then on, and so does the next start. The input is a steady tone here: ALSA's file device
// goes on reading where it was when the stream is reopened.
TEST_F(FileDevice, PreferencesChangesTakeEffectOnTheStreamAndPersist) {
  const std::vector<double> steady = testing_support::Sine(30 * kRate, 220.0, kRate, 0.5);
  WriteRaw(capture, {std::vector<float>(steady.begin(), steady.end()),
                     std::vector<float>(steady.begin(), steady.end())});
  // The peaks of the last half second played, once there is that much.
  auto lastHalfSecond = [&](float& left, float& right) {
    const auto played = ReadRaw(playback);
    if (played[0].size() < kRate / 2)
      return false;
    left = right = 0.f;
    for (size_t i = played[0].size() - kRate / 2; i < played[0].size(); ++i) {
      left = std::max(left, std::fabs(played[0][i]));
      right = std::max(right, std::fabs(played[1][i]));
    }
    return true;
  };
  auto leftGoesSilent = [&] {
    float left = 1.f, right = 0.f;
    return WaitFor([&] { return lastHalfSecond(left, right) && left == 0.f && right > 0.1f; }, kWaitMs);
  };
  {
    auto program = Start("program.log");
    const HWND window = MainWindow(*program);
    ASSERT_NE(window, nullptr) << Log();
    float left = 0.f, right = 0.f;
    ASSERT_TRUE(WaitFor([&] { return lastHalfSecond(left, right); }, kWaitMs)) << Log();
    EXPECT_GT(left, 0.1f) << "before the change";

    MenuCommand(window, IDM_PREFERENCES);
    const HWND dialog = program->FindWindowOf(L"#32770", L"Preferences", kWaitMs);
    ASSERT_NE(dialog, nullptr) << Log();
    const HWND outputLeft = GetDlgItem(dialog, IDC_OUTPUT_1);
    ASSERT_EQ(SendMessageW(outputLeft, CB_GETCURSEL, 0, 0), 1) << "channel 1, after \"none\"";
    SendMessageW(outputLeft, CB_SETCURSEL, 0, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_OUTPUT_1, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(outputLeft));
    Click(dialog, IDOK);
    ASSERT_TRUE(
        WaitFor([&] { return program->FindWindowOf(L"#32770", L"Preferences", 0) == nullptr; }, kWaitMs));
    EXPECT_TRUE(leftGoesSilent()) << "after OK\n" << Log();

    MenuCommand(window, IDM_QUIT);
    EXPECT_EQ(program->Wait(kWaitMs), 0) << Log();
    EXPECT_EQ(iplug::ReadSettingsFile(settingsPath).audio.outputChannels[0], 0);
  }
  DeleteFileW(playback.c_str());
  auto program = Start("restart.log");
  const HWND window = MainWindow(*program);
  ASSERT_NE(window, nullptr) << Log(1);
  EXPECT_TRUE(leftGoesSilent()) << "after a restart\n" << Log(1);
  MenuCommand(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kWaitMs), 0) << Log(1);
  EXPECT_EQ(iplug::ReadSettingsFile(settingsPath).audio.outputChannels[0], 0);
}

// 44.1 kHz on a device that runs 48: RtAudio's WASAPI needs the system's resampler, which Wine
// has only with GStreamer's base plugins. Without it the stream fails on its own thread: the
// program says why and goes on, asking for another choice.
TEST_F(FileDevice, AStreamThatFailsIsReportedAndTheProgramGoesOn) {
  iplug::AppSettings settings = iplug::ReadSettingsFile(settingsPath);
  settings.audio.sampleRate = 44100;
  WriteSettings(settings);
  auto program = Start("program.log");
  const HWND window = MainWindow(*program);
  ASSERT_NE(window, nullptr) << Log();
  ASSERT_TRUE(WaitFor(
      [&] { return Log().find("the audio stream") != std::string::npos || FileFrames(playback) > kRate; },
      kWaitMs))
      << Log();
  if (FileFrames(playback) > 0) {
    EXPECT_EQ(Log().find("the audio stream"), std::string::npos) << Log();
    GTEST_SKIP() << "this Wine resamples: the stream runs";
  }
  EXPECT_NE(Log().find("the audio stream was lost (RtApiWasapi::wasapiThread: No sample rate converter"),
            std::string::npos)
      << Log();
  const HWND box = program->FindWindowOf(L"#32770", L"Error", kWaitMs);
  ASSERT_NE(box, nullptr) << Log();
  Click(box, IDOK);
  ASSERT_NE(program->FindWindowOf(L"#32770", L"Preferences", kWaitMs), nullptr) << Log();
  EXPECT_TRUE(program->Running());
  MenuCommand(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kWaitMs), 0) << Log();
  EXPECT_EQ(iplug::ReadSettingsFile(settingsPath).audio.sampleRate, 44100);
}

// Input as a hand gives it, through the system's input queue: a drag on the editor's corner
// handle grows editor and window together, and Ctrl+Q typed while the editor has the focus
// reaches the window's accelerators.
TEST_F(FileDevice, EditorFollowsItsCornerHandleAndCtrlQQuitsFromIt) {
  auto program = Start("program.log");
  const HWND window = MainWindow(*program);
  ASSERT_NE(window, nullptr) << Log();
  const HWND area = FindWindowExW(window, nullptr, L"BrindlewickEditorArea", nullptr);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(WaitFor([&] { return FindWindowExW(area, nullptr, nullptr, nullptr) != nullptr; }, kWaitMs))
      << "the editor's window in the area";
  SetForegroundWindow(window);
  POINT corner = {796, 530};
  ClientToScreen(area, &corner);
  auto mouse = [](int x, int y, DWORD flags) {
    SetCursorPos(x, y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
    Sleep(50);
  };
  mouse(corner.x, corner.y, MOUSEEVENTF_MOVE);
  mouse(corner.x, corner.y, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 4; ++step)
    mouse(corner.x + 40 * step, corner.y + 25 * step, MOUSEEVENTF_MOVE);
  mouse(corner.x + 160, corner.y + 100, MOUSEEVENTF_LEFTUP);
  RECT client = {};
  EXPECT_TRUE(WaitFor([&] { return GetClientRect(area, &client) && client.right > 900; }, kWaitMs))
      << "width " << client.right;
  EXPECT_NEAR(client.bottom, client.right * 534.0 / 800.0, 2.0) << "the editor keeps its proportions";
  RECT outer = {};
  GetClientRect(window, &outer);
  EXPECT_EQ(outer.right, client.right) << "the window follows";

  // A click on the bare panel gives the editor the focus; it has no use for Ctrl+Q.
  POINT panel = {5, client.bottom - 9};
  ClientToScreen(area, &panel);
  mouse(panel.x, panel.y, MOUSEEVENTF_MOVE);
  mouse(panel.x, panel.y, MOUSEEVENTF_LEFTDOWN);
  mouse(panel.x, panel.y, MOUSEEVENTF_LEFTUP);
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_CONTROL, 'Q', 'Q', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
  EXPECT_EQ(program->Wait(kWaitMs), 0) << Log();
}

} // namespace
