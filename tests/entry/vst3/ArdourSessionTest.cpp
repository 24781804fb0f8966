// A real host: Debian's Ardour scans the installed bundle, loads it on a bus fed by a test tone
// in a headless session, and exports a few seconds. The export must be compressed as the
// module itself predicts when run here on the same tone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioFile.h"
#include "Render.h"
#include "Vst3Plugin.h"

namespace {

constexpr double kRate = 48000.0;
constexpr double kToneHz = 440.0;
constexpr double kToneDb = -6.0;
constexpr double kPressure = 60.0;
constexpr int kSeconds = 3;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program with exactly the given environment, output into logPath. -1 when it could not
// be started or ran past the time limit (then it is killed).
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& logPath, int timeoutSeconds) {
  std::vector<char*> argv, envp;
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ardour compares its cache's whole-second time with the module's exact one: a module written
// in the same second as the cache would count as newer than it.
void BackdateTree(const std::string& root) {
  nftw(
      root.c_str(),
      [](const char* path, const struct stat*, int, struct FTW*) {
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 120;
        times[1] = times[0];
        utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
        return 0;
      },
      16, FTW_PHYS);
}

double Rms(const std::vector<double>& x, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i)
    sum += x[i] * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

double Db(double amplitude) {
  return 20.0 * std::log10(amplitude);
}

// The tone as Ardour's SinGen makes it once its gain has settled: the phase advances before
// each sample.
plughost::AudioData Tone() {
  plughost::AudioData tone;
  tone.sampleRate = kRate;
  const double amplitude = std::pow(10.0, kToneDb / 20.0);
  std::vector<double> samples(static_cast<size_t>(kRate) * kSeconds);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(2.0 * std::numbers::pi * kToneHz * static_cast<double>(i + 1) / kRate);
  tone.channels = {samples, samples};
  return tone;
}

class ArdourSession : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/brindlewick-ardour-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    home = root + "/home";
    for (const std::string& dir : {home, home + "/.config", home + "/.cache", home + "/.local",
                                   home + "/.local/share", root + "/export"})
      ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
    // Nothing of the user's is read or written: every folder a host uses points in here.
    env = {"HOME=" + home,
           "XDG_CONFIG_HOME=" + home + "/.config",
           "XDG_CACHE_HOME=" + home + "/.cache",
           "XDG_DATA_HOME=" + home + "/.local/share",
           "XDG_RUNTIME_DIR=" + root,
           "PATH=/usr/bin:/bin",
           "LANG=C.UTF-8"};
  }
  void TearDown() override {
    nftw(
        root.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }

  std::string root, home;
  std::vector<std::string> env;
};

} // namespace

TEST_F(ArdourSession, ScansLoadsAndCompressesATone) {
  // Install as a user would: the install step puts the bundle into ~/.vst3.
  ASSERT_EQ(
      RunProgram({CMAKE_COMMAND, "--install", BUILD_DIR, "--component", "vst3", "--prefix", "/usr/local"},
                 env, root + "/install.log", 120),
      0)
      << ReadFile(root + "/install.log");
  const std::string bundle = home + "/.vst3/Brindlewick.vst3";
  ASSERT_EQ(access((plughost::Vst3Module::BinaryPath(bundle)).c_str(), R_OK), 0)
      << ReadFile(root + "/install.log");
  BackdateTree(bundle);

  // The scanner's exit code is 0 for some failures: what counts is its report and its cache.
  std::vector<std::string> ardourEnv = env;
  ardourEnv.push_back("LD_LIBRARY_PATH=/usr/lib/ardour7");
  RunProgram({"/usr/lib/ardour7/ardour-vst3-scanner", "-f", "-v", bundle}, ardourEnv, root + "/scan.log",
             120);
  const std::string scan = ReadFile(root + "/scan.log");
  EXPECT_NE(scan.find("Found Plugin: Brindlewick"), std::string::npos) << scan;
  bool cached = false;
  if (DIR* dir = opendir((home + "/.cache/ardour7/vst").c_str())) {
    while (dirent* entry = readdir(dir))
      cached = cached || std::string(entry->d_name).find(".v3i") != std::string::npos;
    closedir(dir);
  }
  ASSERT_TRUE(cached) << scan;

  const std::string script = root + "/session.lua";
  std::ofstream(script) << "local s = create_session('" << root << "/session', 'brindlewick', " << kRate
                        << ")\n"
                        << R"(assert(s, 'no session')
local bus = Session:new_audio_route(2, 2, nil, 1, 'Tone', ARDOUR.PresentationInfo.Flag.AudioBus,
                                    ARDOUR.PresentationInfo.max_order):front()
local tone = ARDOUR.LuaAPI.new_luaproc(Session, 'SinGen')
assert(not tone:isnil(), 'no tone generator')
bus:add_processor_by_index(tone, 0, nil, true)
local comp = ARDOUR.LuaAPI.new_plugin(Session, 'Brindlewick', ARDOUR.PluginType.VST3, '')
assert(not comp:isnil(), 'Brindlewick did not load')
bus:add_processor_by_index(comp, 1, nil, true)
)"
                        << "ARDOUR.LuaAPI.set_processor_param(tone, 0, " << kToneHz << ")\n"
                        << "ARDOUR.LuaAPI.set_processor_param(tone, 1, " << kToneDb << ")\n"
                        << "ARDOUR.LuaAPI.set_processor_param(comp, 0, " << kPressure << ")\n"
                        << "ARDOUR.LuaAPI.set_processor_param(comp, 6, " << kPressure << ")\n"
                        << R"(local export = Session:simple_export()
assert(export:set_preset('75969a1c-3133-4694-864b-a1fa50e43348'), 'no WAV preset')
)"
                        << "export:set_folder('" << root << "/export')\n"
                        << "export:set_name('brindlewick')\n"
                        << "export:set_range(0, " << static_cast<int>(kRate) * kSeconds << ")\n"
                        << R"(assert(export:run_export(), 'export failed')
print('exported')
close_session()
)";
  std::vector<std::string> luaEnv = ardourEnv;
  for (const char* e : {"ARDOUR_DATA_PATH=/usr/share/ardour7", "ARDOUR_CONFIG_PATH=/etc/ardour7",
                        "ARDOUR_DLL_PATH=/usr/lib/ardour7", "VAMP_PATH=/usr/lib/ardour7/vamp"})
    luaEnv.emplace_back(e);
  RunProgram({"/usr/lib/ardour7/luasession", script}, luaEnv, root + "/session.log", 240);
  const std::string session = ReadFile(root + "/session.log");
  ASSERT_NE(session.find("exported"), std::string::npos) << session;

  plughost::AudioData exported;
  std::string error;
  ASSERT_TRUE(plughost::ReadAudioFile(root + "/export/brindlewick.wav", exported, error)) << error << session;
  ASSERT_EQ(exported.channels.size(), 2u);
  ASSERT_GE(exported.Frames(), static_cast<size_t>(kRate) * kSeconds - 1);

  // The prediction: the same module here, on the same tone, with the same settings.
  std::unique_ptr<plughost::Vst3Plugin> plugin = plughost::Vst3Plugin::Open(bundle, "", error);
  ASSERT_TRUE(plugin) << error;
  ASSERT_TRUE(plugin->SetParameterText(0, "60"));
  ASSERT_TRUE(plugin->SetParameterText(6, "60"));
  plughost::AudioData predicted;
  ASSERT_TRUE(plughost::Render(*plugin, Tone(), nullptr, plughost::RenderSettings{}, predicted, error))
      << error;

  // Compare once the tone generator's gain and the compressor have settled.
  const size_t from = static_cast<size_t>(2.0 * kRate);
  const size_t to = static_cast<size_t>(2.9 * kRate);
  const double input = Db(Rms(Tone().channels[0], from, to));
  for (int c = 0; c < 2; ++c) {
    const double got = Db(Rms(exported.channels[c], from, to));
    const double want = Db(Rms(predicted.channels[c], from, to));
    EXPECT_NEAR(got, want, 0.05) << "channel " << c;
    EXPECT_LT(want, input - 3.0) << "the settings must compress the tone";
  }
}
