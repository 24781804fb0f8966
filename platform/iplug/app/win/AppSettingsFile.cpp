#include "iplug/app/AppSettings.h"

#include <cstdio>
#include <windows.h>

#include "iplug/win/WideText.h"

namespace iplug {

namespace {

// Every folder of the path in turn. Parts that cannot be made (a drive, a server's share) may
// exist all the same: only the last one must.
bool MakeFolders(const std::wstring& folder, std::string& error) {
  for (size_t pos = folder.find_first_of(L"\\/", 1); pos != std::wstring::npos;
       pos = folder.find_first_of(L"\\/", pos + 1))
    CreateDirectoryW(folder.substr(0, pos).c_str(), nullptr);
  if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
    return true;
  error = "cannot create the folder " + Narrow(folder) + ": " + SystemErrorText(GetLastError());
  return false;
}

} // namespace

AppSettings ReadSettingsFile(const std::string& path) {
  FILE* file = _wfopen(Widen(path).c_str(), L"rb");
  if (!file)
    return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
    text.append(buffer, n);
  std::fclose(file);
  return ParseSettings(text);
}

bool WriteSettingsFile(const std::string& path, const AppSettings& settings, std::string& error) {
  const std::wstring widePath = Widen(path);
  const size_t slash = widePath.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > 0 && !MakeFolders(widePath.substr(0, slash), error))
    return false;
  // Written beside the file and moved over it, so a failed write leaves the old file whole.
  const std::wstring temp = widePath + L".new";
  const std::string text = SerializeSettings(settings);
  FILE* file = _wfopen(temp.c_str(), L"wb");
  if (!file) {
    error = "cannot write " + path + ".new";
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    error = "cannot write " + path + ".new";
    DeleteFileW(temp.c_str());
    return false;
  }
  if (!MoveFileExW(temp.c_str(), widePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = "cannot replace " + path + ": " + SystemErrorText(GetLastError());
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

} // namespace iplug
