/*
 * Checks on Windows that settings survive a round trip through a path with letters beyond ASCII,
 * that a blocked folder is reported, and where the settings path lies. The fixture keeps a wide
 * path, and its tests pass it to the settings functions as UTF-8 but look at the disk through wide
 * Win32 calls, so a wrong conversion shows. Setup only names the folder, and a test that needs it
 * in place creates it or lets the writer do so.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <shlobj.h>
#include <string>
#include <windows.h>

#include "iplug/app/AppPaths.h"
#include "iplug/app/AppSettings.h"
#include "iplug/win/WideText.h"

using iplug::AppSettings;

namespace {

// A fresh folder under the user's temporary folder whose name has letters beyond ASCII, as a
// user's name may have; removed with all it holds.
class SettingsFolder : public testing::Test {
protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    // The temporary path already ends in a backslash, so the name follows directly. The process id
    // keeps runs at the same time apart.
    folder =
        std::wstring(temp) + L"Zo\u00eb \u00c5ngstr\u00f6m \u0416 " + std::to_wstring(GetCurrentProcessId());
    // An earlier run with the same process id may have left its folder behind.
    Remove(folder);
  }
  void TearDown() override { Remove(folder); }

  static void Remove(const std::wstring& path) {
    // With an error code remove_all reports failure instead of throwing, so a missing folder does
    // no harm.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path), ignored);
  }
  std::string Utf8(const std::wstring& path) const { return iplug::Narrow(path); }

  std::wstring folder;
};

} // namespace

TEST_F(SettingsFolder, WrittenIntoNewFoldersReplacedAndReadBack) {
  const std::wstring path = folder + L"\\AppData\\Brindlewick\\settings.ini";
  EXPECT_EQ(iplug::ReadSettingsFile(Utf8(path)), AppSettings{}) << "a missing file gives the defaults";

  AppSettings first;
  // One device name has a letter beyond ASCII too, so the content is put to the same test as the
  // path.
  first.audio = {"wasapi", "Mikrofon (\u00dcSB)", "Lautsprecher", {2, 1, 0, 4}, {0, 2}, 44100, 1024};
  first.midi = {"In port", "Out", 1, 2};
  std::string error;
  ASSERT_TRUE(iplug::WriteSettingsFile(Utf8(path), first, error)) << error;
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "under its wide-character name";
  EXPECT_EQ(iplug::ReadSettingsFile(Utf8(path)), first);

  AppSettings second = first;
  second.audio.api = "ds";
  ASSERT_TRUE(iplug::WriteSettingsFile(Utf8(path), second, error)) << error;
  EXPECT_EQ(iplug::ReadSettingsFile(Utf8(path)), second) << "the file there was replaced";
  EXPECT_EQ(GetFileAttributesW((path + L".new").c_str()), INVALID_FILE_ATTRIBUTES)
      << "nothing left beside it";
}

TEST_F(SettingsFolder, AFileInPlaceOfTheFolderIsReportedAndStays) {
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring blocker = folder + L"\\Brindlewick";
  const HANDLE file = CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The file was opened without sharing. Closing it makes sure the write fails because a file has
  // the folder's name, not because it is held open.
  CloseHandle(file);
  std::string error;
  EXPECT_FALSE(iplug::WriteSettingsFile(Utf8(blocker + L"\\settings.ini"), AppSettings{}, error));
  EXPECT_NE(error.find("Brindlewick"), std::string::npos) << error;
  // Were the file gone, the call would return INVALID_FILE_ATTRIBUTES, which has every bit set,
  // the directory bit too. So this one check shows both that it exists and that it is still a
  // file.
  EXPECT_EQ(GetFileAttributesW(blocker.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(AppPaths, SettingsLiveInTheLocalApplicationDataFolder) {
  wchar_t* local = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)));
  const std::string expected = iplug::Narrow(local) + "\\Brindlewick\\settings.ini";
  // The caller frees the string the shell allocated, and may do so only after the expected path is
  // built from it.
  CoTaskMemFree(local);
  EXPECT_EQ(iplug::AppSettingsPath("Brindlewick"), expected);
}
