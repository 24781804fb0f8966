#include "iplug/app/AppPaths.h"

#include <cstdlib>
#include <shlobj.h>
#include <windows.h>

#include "iplug/win/WideText.h"

namespace iplug {

namespace {

// The user's local application-data folder, which a user name with any letters may be part of.
std::wstring LocalAppData() {
  wchar_t* folder = nullptr;
  std::wstring path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder)) && folder)
    path = folder;
  CoTaskMemFree(folder);
  if (path.empty())
    if (const wchar_t* env = _wgetenv(L"LOCALAPPDATA"))
      path = env;
  if (path.empty()) {
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp))
      path = temp;
    while (!path.empty() && path.back() == L'\\')
      path.pop_back();
  }
  return path;
}

} // namespace

std::string AppConfigFolder(const std::string& productName) {
  return Narrow(LocalAppData()) + "\\" + productName;
}

std::string AppSettingsPath(const std::string& productName) {
  return AppConfigFolder(productName) + "\\settings.ini";
}

} // namespace iplug
