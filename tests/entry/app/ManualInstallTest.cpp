#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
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
  const std::regex picture(R"(!\[[^\]]*\]\(([^)]+)\))");
  int pictures = 0;
  for (std::sregex_iterator it(manual.begin(), manual.end(), picture), end; it != end; ++it, ++pictures)
    EXPECT_TRUE(std::filesystem::is_regular_file(doc + "/" + (*it)[1].str())) << (*it)[1].str();
  EXPECT_GT(pictures, 0);
}
