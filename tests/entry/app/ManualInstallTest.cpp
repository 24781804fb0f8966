#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "support/TempFolder.h"

using namespace app_test;

// The installed manual reads as the README does: every picture it shows is where its link points.
TEST(ManualInstall, ThePicturesTheManualShowsLieBesideIt) {
  testing_support::TempFolder prefix;
  ChildProcess install(
      {CMAKE_COMMAND, "--install", BUILD_DIR, "--component", "app", "--prefix", prefix.Path()}, {},
      prefix.File("install.log"));
  ASSERT_EQ(install.Wait(120000), 0) << ReadFile(prefix.File("install.log"));

  const std::string doc = prefix.Path() + "/share/doc/Brindlewick";
  const std::string manual = ReadFile(doc + "/README.md");
  ASSERT_FALSE(manual.empty());
  // Pictures are written ![text](path); GCC's std::regex draws false warnings under ASan.
  int pictures = 0;
  for (size_t at = manual.find("!["); at != std::string::npos; at = manual.find("![", at + 2)) {
    const size_t open = manual.find("](", at), close = manual.find(')', open);
    if (open == std::string::npos || close == std::string::npos) break;
    const std::string path = manual.substr(open + 2, close - open - 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(doc + "/" + path)) << path;
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}
