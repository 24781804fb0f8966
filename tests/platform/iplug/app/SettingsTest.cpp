/*
 * Checks how settings are parsed from text, written to disk and read back, and how stored audio
 * choices are matched to the devices present. Unusable input leaves the defaults in place rather
 * than failing, whereas a failed write must return false with an error text. The file tests work
 * in new temporary folders. The device tests need no hardware, since they pass hand-made device
 * lists to ChooseAudioStream.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "iplug/app/AppSettings.h"
#include "iplug/app/AudioDeviceChoice.h"

using iplug::AppSettings;

namespace {

// The whole settings object is compared, so a field changed by mistake fails the case too.
struct FileCase {
  const char* name;
  const char* text;
  AppSettings expected;
};

// Starts from the defaults, so a case names just the fields it changes. A lambda passed here must
// capture nothing, since it becomes a plain function pointer.
AppSettings With(void (*change)(AppSettings&)) {
  AppSettings s;
  change(s);
  return s;
}

std::string TempFolder() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // string literal.
  char pattern[] = "/tmp/brindlewick-settings-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

} // namespace

TEST(AppSettings, FilesGiveTheExpectedChoices) {
  // A key counts within its own section, so sample_rate under [video] changes nothing. Numbers
  // with trailing letters, fractions or values out of range leave their defaults, such as MIDI
  // channel 17.
  const FileCase cases[] = {
      {"empty", "", AppSettings{}},
      {"garbage", "\x01\xff[[[\n==\nno equals here\n[audio\nsample_rate", AppSettings{}},
      {"unknown keys", "[audio]\ncolour = red\n[video]\nsample_rate = 96000\n", AppSettings{}},
      {"bad numbers",
       "[audio]\nsample_rate = 44k\nbuffer_size = -64\ninput_1 = 9999\noutput_2 = 2.5\n"
       "[midi]\ninput_channel = 17\n",
       AppSettings{}},
      {"all keys",
       "; written by hand\n[audio]\napi = jack\ninput_device = system\noutput_device = Card B\n"
       "input_1 = 3\ninput_2=4\ninput_3 = 0\ninput_4 = 0\noutput_1 = 2\noutput_2 = 1\n"
       "sample_rate = 96000\nbuffer_size = 256\n[midi]\ninput_port = Keys:0\noutput_port = Synth\n"
       "input_channel = 10\noutput_channel = 16\n",
       With([](AppSettings& s) {
         // The fields follow the order api, input device, output device, four input channels, two
         // output channels, rate and buffer size.
         s.audio = {"jack", "system", "Card B", {3, 4, 0, 0}, {2, 1}, 96000, 256};
         s.midi = {"Keys:0", "Synth", 10, 16};
       })},
      {"windows line ends, last key wins", "[audio]\r\nbuffer_size = 128\r\nbuffer_size = 512\r\n",
       With([](AppSettings& s) { s.audio.bufferSize = 512; })},
  };
  for (const FileCase& c : cases)
    EXPECT_EQ(iplug::ParseSettings(c.text), c.expected) << c.name;
}

TEST(AppSettings, WrittenAndReadBackEqual) {
  const std::string folder = TempFolder();
  // The two inner folders do not exist yet, so the writer has to create them.
  const std::string path = folder + "/nested/Brindlewick/settings.ini";
  EXPECT_EQ(iplug::ReadSettingsFile(path), AppSettings{}) << "a missing file gives the defaults";

  AppSettings s;
  // The device name holds an equals sign and quotes, so a line may be split at its first equals
  // sign only and the quotes must be kept.
  s.audio = {"alsa", "hw:Card = \"one\"", "", {2, 1, 0, 4}, {0, 2}, 44100, 1024};
  s.midi = {"In port", "Out\nport", 1, 2};
  std::string error;
  ASSERT_TRUE(iplug::WriteSettingsFile(path, s, error)) << error;
  AppSettings back = iplug::ReadSettingsFile(path);
  s.midi.outputPort = "Out port"; // a line break cannot live in the file
  EXPECT_EQ(back, s);
  std::filesystem::remove_all(folder);
}

TEST(AppSettings, AnUnwritableFolderIsReportedAndKeepsTheOldFile) {
  if (geteuid() == 0) {
    // Root writes into read-only folders, but not into /proc.
    std::string error;
    EXPECT_FALSE(iplug::WriteSettingsFile("/proc/brindlewick-test/settings.ini", AppSettings{}, error));
    EXPECT_FALSE(error.empty());
    return;
  }
  const std::string folder = TempFolder();
  const std::string path = folder + "/settings.ini";
  std::ofstream(path) << "[audio]\nbuffer_size = 128\n";
  // The folder loses its write permission while settings.ini itself stays writable. The expected
  // failure therefore depends on the writer needing to create or rename a file in the folder, not
  // on overwriting the old one in place.
  chmod(folder.c_str(), 0500);
  std::string error;
  EXPECT_FALSE(iplug::WriteSettingsFile(path, AppSettings{}, error));
  // The message has to name the folder, so that the user can tell where saving failed.
  EXPECT_NE(error.find(folder), std::string::npos) << error;
  EXPECT_EQ(iplug::ReadSettingsFile(path).audio.bufferSize, 128);
  // Write permission must come back first, or the folder's content could not be removed.
  chmod(folder.c_str(), 0700);
  std::filesystem::remove_all(folder);
}

TEST(AppSettings, AFileInPlaceOfTheFolderIsReported) {
  const std::string folder = TempFolder();
  // A regular file holds the name the folder needs, which blocks the write for root as well.
  std::ofstream(folder + "/Brindlewick") << "not a folder";
  std::string error;
  EXPECT_FALSE(iplug::WriteSettingsFile(folder + "/Brindlewick/settings.ini", AppSettings{}, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder);
}

TEST(AudioDeviceChoice, StoredNamesMeetTheDevicesThatAreThere) {
  // After the name come the input and output channel counts, the supported rates, the preferred
  // rate, and the flags for default input and default output. Headset is neither default, so it is
  // chosen only by name.
  const std::vector<iplug::AudioDeviceInfo> devices = {
      {0, "Mic", 1, 0, {44100, 48000}, 48000, true, false},
      {1, "Card", 8, 8, {44100, 48000, 96000}, 44100, false, true},
      {2, "Headset", 2, 2, {48000}, 48000, false, false},
  };
  struct Case {
    const char* name;
    AppSettings::Audio stored;
    const char* input;
    const char* output;
    std::array<int, 4> inputs;
    std::array<int, 2> outputs;
    int rate;
  };
  // Channels count from 1, and 0 means none. A missing device, or one without channels in the
  // needed direction, gives way to the default. Channels 3 to 6 on the two-channel Headset become
  // 1, 2, 0, 0. The unsupported rate 22050 becomes Card's own 44100.
  const Case cases[] = {
      {"defaults", {}, "Mic", "Card", {1, 0, 0, 0}, {1, 2}, 48000},
      {"by name",
       {"", "Card", "Headset", {5, 6, 7, 8}, {2, 1}, 48000, 64},
       "Card",
       "Headset",
       {5, 6, 7, 8},
       {2, 1},
       48000},
      {"gone",
       {"", "USB pulled", "USB pulled", {1, 2, 3, 4}, {1, 2}, 48000, 64},
       "Mic",
       "Card",
       {1, 0, 0, 0},
       {1, 2},
       48000},
      {"channels beyond the device",
       {"", "Headset", "Headset", {3, 4, 5, 6}, {7, 8}, 48000, 64},
       "Headset",
       "Headset",
       {1, 2, 0, 0},
       {1, 2},
       48000},
      {"rate the devices cannot run",
       {"", "Card", "Card", {1, 2, 3, 4}, {1, 2}, 22050, 64},
       "Card",
       "Card",
       {1, 2, 3, 4},
       {1, 2},
       44100},
      {"an input-only device as output",
       {"", "Headset", "Mic", {1, 2, 3, 4}, {1, 2}, 48000, 64},
       "Headset",
       "Card",
       {1, 2, 0, 0},
       {1, 2},
       48000},
  };
  for (const Case& c : cases) {
    const iplug::AudioStreamChoice choice = iplug::ChooseAudioStream(c.stored, "alsa", devices);
    // Both devices are dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(choice.input && choice.output) << c.name;
    EXPECT_EQ(choice.input->name, c.input) << c.name;
    EXPECT_EQ(choice.output->name, c.output) << c.name;
    EXPECT_EQ(choice.inputChannels, c.inputs) << c.name;
    EXPECT_EQ(choice.outputChannels, c.outputs) << c.name;
    EXPECT_EQ(choice.sampleRate, c.rate) << c.name;
    EXPECT_TRUE(choice.Usable()) << c.name;
  }
}

TEST(AudioDeviceChoice, NoOutputDeviceIsNotUsable) {
  EXPECT_FALSE(iplug::ChooseAudioStream({}, "jack", {}).Usable());
  // An input alone is not enough: without an output device there is no stream to run.
  const std::vector<iplug::AudioDeviceInfo> inputsOnly = {{0, "Mic", 2, 0, {}, 0, true, false}};
  EXPECT_FALSE(iplug::ChooseAudioStream({}, "alsa", inputsOnly).Usable());
}
