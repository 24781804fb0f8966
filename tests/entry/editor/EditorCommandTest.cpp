/*
 * Runs the plughost program through the shell, once for the CLAP and once for the VST3 module, and
 * judges it by its exit status, its error text and the PNG it writes. The pictures are read back
 * and checked at fixed pixels and areas for the panel's grey and the title's red. The wait-status
 * macros tie these tests to POSIX systems.
 */
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "EditorFixture.h"
#include "iplug/igraphics/PngFile.h"

namespace editor_test {
namespace {

// plughost as a user runs it: the picture comes back from the X server, written as a PNG.
class EditorCommandTest : public XServerTest, public testing::WithParamInterface<HostCase> {};

Shot ReadPng(const std::string& path) {
  const iplug::igraphics::PngImage image = iplug::igraphics::ReadPngFile(path.c_str());
  Shot shot;
  shot.width = image.width;
  shot.height = image.height;
  // The top byte is dropped, so only the three colour bytes take part in the checks.
  for (const uint32_t p : image.pixels)
    shot.pixels.push_back(p & 0xFFFFFF);
  return shot;
}

TEST_P(EditorCommandTest, ScreenshotShowsThePanelAndTheTitleAtTheirPlaces) {
  const std::string png = testing::TempDir() + "editor-" + GetParam().name + ".png";
  // A picture left by an earlier run must not pass for the result of this one.
  std::remove(png.c_str());
  const std::string command = std::string(PLUGHOST_PATH) + " editor " + GetParam().module +
                              " --seconds 0.5 --screenshot " + png + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Shot shot = ReadPng(png);
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 534);
  EXPECT_TRUE(IsPanelGrey(shot.At(5, 525)));
  EXPECT_TRUE(IsPanelGrey(shot.At(400, 395)));
  EXPECT_TRUE(shot.AnyIn(250, 230, 450, 274, IsTitleRed));
  EXPECT_FALSE(shot.AnyIn(0, 230, 240, 274, IsTitleRed)) << "red only where the title is";
}

TEST_P(EditorCommandTest, ScaleTwoDoublesTheWindow) {
  const std::string png = testing::TempDir() + "editor-2x-" + GetParam().name + ".png";
  const std::string command = std::string(PLUGHOST_PATH) + " editor " + GetParam().module +
                              " --scale 2 --seconds 0.2 --screenshot " + png + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Shot shot = ReadPng(png);
  ASSERT_EQ(shot.width, 1600);
  ASSERT_EQ(shot.height, 1068);
  // The title's area from the unscaled test with every coordinate doubled: 250, 230, 450, 274
  // become these four.
  EXPECT_TRUE(shot.AnyIn(500, 460, 900, 548, IsTitleRed));
}

// What keeps a picture from being taken is said before any waiting: a folder that is not there,
// a window larger than the screen (the server keeps no pixels off the screen).
TEST_P(EditorCommandTest, SaysAtOnceWhyNoPictureCanBeTaken) {
  const std::string folder = testing::TempDir() + "no-such-folder";
  // At scale 2 the window needs 1600 x 1068, more than this screen offers. The server stops being
  // needed only after the last command, so it lives for the whole test.
  const testing_support::XvfbServer small("1024x768x24");
  ASSERT_TRUE(small.Running()) << small.Error();
  // Named per module: the cases of both modules may run at once.
  const std::string big = testing::TempDir() + "big-" + GetParam().name + ".png";
  const std::string errFile = testing::TempDir() + "editor-err-" + GetParam().name + ".txt";
  // Removed first, so that the check at the end can tell that no command wrote it.
  std::remove(big.c_str());
  const struct {
    std::string options;
    std::string message;
  } cases[] = {
      {"--screenshot " + folder + "/x.png", "the folder " + folder + " does not exist"},
      {"--scale 2 --screenshot " + big,
       "the editor's window (1600 x 1068) is larger than the screen (1024 x 768)"},
  };
  for (const auto& c : cases) {
    // Error output goes to a file that each command overwrites, so every case sees its own message
    // only.
    const std::string command = std::string(PLUGHOST_PATH) + " editor " + GetParam().module + " " +
                                c.options + " >/dev/null 2>" + errFile;
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code, so it has to be taken apart before the
    // comparison with 1.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.options;
    std::ifstream err(errFile);
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
  EXPECT_FALSE(std::ifstream(big).good());
}

// The name of each case becomes part of the file names above, which keeps the two modules' files
// apart.
INSTANTIATE_TEST_SUITE_P(Modules, EditorCommandTest,
                         testing::Values(HostCase{"clap", BRINDLEWICK_CLAP_PATH, {}},
                                         HostCase{"vst3", BRINDLEWICK_VST3_BUNDLE, {}}),
                         CaseName);

} // namespace
} // namespace editor_test
