#include "ProgramFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace app_test {

void ProgramFixture::SetUp() {
  char pattern[] = "/tmp/brindlewick-program-XXXXXX";
  mFolder = mkdtemp(pattern);
  std::filesystem::create_directories(mFolder + "/config");
  std::filesystem::create_directories(mFolder + "/runtime");
  std::filesystem::permissions(mFolder + "/runtime", std::filesystem::perms::owner_all);
  mXvfb = std::make_unique<testing_support::XvfbServer>();
  ASSERT_TRUE(mXvfb->Running()) << mXvfb->Error();
  const std::string display = mXvfb->Display();
  mEnv = {{"DISPLAY", display},
          {"XDG_CONFIG_HOME", mFolder + "/config"},
          {"XDG_RUNTIME_DIR", mFolder + "/runtime"},
          // One name per test: JACK has few server slots and frees a dead server's slot only for
          // a server of the same name.
          {"JACK_DEFAULT_SERVER",
           "brindlewick-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())},
          {"JACK_NO_START_SERVER", "1"},
          {"NO_AT_BRIDGE", "1"}, // no accessibility bus in a test
          // GTK and fontconfig keep caches for the life of the process by design.
          {"ASAN_OPTIONS", "detect_leaks=0"},
          {"TSAN_OPTIONS", "halt_on_error=1 suppressions=" BRINDLEWICK_TSAN_SUPPRESSIONS}};
  for (const auto& [key, value] : mEnv)
    if (key.rfind("JACK_", 0) == 0)
      setenv(key.c_str(), value.c_str(), 1); // for the test's own JACK client
}

void ProgramFixture::TearDown() {
  mJack.reset();
  mXvfb.reset();
  std::filesystem::remove_all(mFolder);
}

bool ProgramFixture::StartJack() {
  mJack = std::make_unique<ChildProcess>(
      // Synchronous mode (-S, with a long client timeout): a client late on a loaded machine or
      // in a sanitizer build delays the period instead of losing it, so the recording stays
      // sample for sample what the program computed.
      std::vector<std::string>{"jackd", "-r", "-S", "-t", "5000", "-d", "dummy", "-r", "48000", "-p", "64",
                               "-C", "4", "-P", "2"},
      mEnv, Log("jackd.log"));
  // Ready once its driver's ports are there.
  return WaitFor([] { return ToneClient("probe").PortExists("system:playback_2"); }, 10000);
}

void ProgramFixture::StopJack() {
  mJack.reset();
}

std::unique_ptr<ChildProcess> ProgramFixture::StartProgram(const std::string& log) {
  return std::make_unique<ChildProcess>(std::vector<std::string>{BRINDLEWICK_PROGRAM}, mEnv, Log(log));
}

bool ProgramFixture::WaitForProgramPorts(int timeoutMs) {
  ToneClient probe("port-probe");
  // The program connects its ports as its stream starts, outputs first.
  return probe.Open() && WaitFor(
                             [&] {
                               return probe.PortConnected("Brindlewick:outport 1") &&
                                      probe.PortConnected("Brindlewick:inport 3");
                             },
                             timeoutMs);
}

unsigned long ProgramFixture::FindWindow(const std::string& title, int timeoutMs) {
  const std::vector<std::string> argv = {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"};
  unsigned long window = 0;
  WaitFor(
      [&] {
        ChildProcess search(argv, mEnv, Log("search.log"));
        window = search.Wait(5000) == 0 ? std::stoul("0" + ReadFile(Log("search.log"))) : 0;
        return window != 0;
      },
      timeoutMs);
  return window;
}

bool ProgramFixture::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return ChildProcess(argv, mEnv, Log("xdotool.log")).Wait(20000) == 0;
}

} // namespace app_test
