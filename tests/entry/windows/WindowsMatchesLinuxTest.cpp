// The main job's demonstration through each Windows module, as the command-line host renders it,
// must give the very samples the Linux module gave: same engine, same arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "CommandLine.h"
#include "RunCommand.h"
#include "support/TempFolder.h"

namespace {

// Both macros come from the build. DEMO_ARGUMENTS is expanded inside braces, so it may be several
// strings separated by commas.
const std::string kDemoFolder = DEMO_FOLDER;
const std::vector<std::string> kDemoArguments = {DEMO_ARGUMENTS};

// EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
// read the test goes on with whatever audio holds, so callers check the channel count themselves.
plughost::AudioData Read(const std::string& path) {
  plughost::AudioData audio;
  std::string error;
  EXPECT_TRUE(plughost::ReadAudioFile(path, audio, error)) << error;
  return audio;
}

// The index of the first sample whose bits differ, or -1.
long long FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the
  // same bits count as equal.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
      return static_cast<long long>(i);
  // When one vector is the start of the other, the shorter length is the answer: 480 against 512
  // samples gives 480.
  return a.size() == b.size() ? -1 : static_cast<long long>(std::min(a.size(), b.size()));
}

TEST(WindowsModules, RenderTheDemonstrationAsTheLinuxModuleDoes) {
  const plughost::AudioData linux = Read(kDemoFolder + "/linux.wav");
  // An empty reference would agree with an empty render, so the Linux file must hold two channels
  // with frames in them.
  ASSERT_EQ(linux.channels.size(), 2u);
  ASSERT_GT(linux.Frames(), 0u);
  const testing_support::TempFolder folder;
  for (const std::string module : {BRINDLEWICK_CLAP_PATH, BRINDLEWICK_VST3_BUNDLE}) {
    // Both rounds write the same file name, so each render is read back before the next module
    // runs.
    const std::string out = folder.File("windows.wav");
    std::vector<std::string> args = {"process", module, kDemoFolder + "/in.wav", out};
    args.insert(args.end(), kDemoArguments.begin(), kDemoArguments.end());
    plughost::Command command;
    std::string error;
    ASSERT_TRUE(plughost::ParseCommandLine(args, command, error)) << error;
    std::ostringstream messages;
    ASSERT_EQ(plughost::RunCommand(command, messages, messages), 0) << module << ": " << messages.str();

    const plughost::AudioData windows = Read(out);
    EXPECT_EQ(windows.sampleRate, linux.sampleRate) << module;
    ASSERT_EQ(windows.channels.size(), linux.channels.size()) << module;
    for (size_t c = 0; c < linux.channels.size(); ++c)
      EXPECT_EQ(FirstDifference(windows.channels[c], linux.channels[c]), -1) << module << ", channel " << c;
  }
}

} // namespace
