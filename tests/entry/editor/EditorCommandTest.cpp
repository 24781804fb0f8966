#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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
  for (const uint32_t p : image.pixels)
    shot.pixels.push_back(p & 0xFFFFFF);
  return shot;
}

TEST_P(EditorCommandTest, ScreenshotShowsThePanelAndTheTitleAtTheirPlaces) {
  const std::string png = testing::TempDir() + "editor-" + GetParam().name + ".png";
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
  EXPECT_TRUE(shot.AnyIn(500, 460, 900, 548, IsTitleRed));
}

INSTANTIATE_TEST_SUITE_P(Modules, EditorCommandTest,
                         testing::Values(HostCase{"clap", BRINDLEWICK_CLAP_PATH, {}},
                                         HostCase{"vst3", BRINDLEWICK_VST3_BUNDLE, {}}),
                         CaseName);

} // namespace
} // namespace editor_test
