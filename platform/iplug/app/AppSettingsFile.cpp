/*
 * Loads the settings from disk and saves them by filling a temporary file and renaming it over the
 * real one, leaving the text format to ParseSettings and SerializeSettings.
 */
#include "iplug/app/AppSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "iplug/app/MakeFolders.h"

namespace iplug {

AppSettings ReadSettingsFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Before the first save there is no file yet, so failing to open it is not treated as an error.
  if (!file)
    return {};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseSettings(text.str());
}

bool WriteSettingsFile(const std::string& path, const AppSettings& settings, std::string& error) {
  if (!MakeFoldersFor(path)) {
    error = "cannot create the folder of " + path + ": " + std::strerror(errno);
    return false;
  }
  // Written beside the file and renamed over it, so a failed write leaves the old file whole.
  const std::string temp = path + ".new";
  const std::string text = SerializeSettings(settings);
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    error = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int savedErrno = errno;
  // Buffered bytes may leave the process only in fclose, so its result counts as much as fwrite's,
  // and the rename waits for both.
  if (std::fclose(file) != 0 || !written) {
    error = "cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

} // namespace iplug
