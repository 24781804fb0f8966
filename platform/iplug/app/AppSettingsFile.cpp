#include "iplug/app/AppSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace iplug {

namespace {

bool MakeFolders(const std::string& folder) {
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/')
      continue;
    const std::string part = folder.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return true;
}

} // namespace

AppSettings ReadSettingsFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return {};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseSettings(text.str());
}

bool WriteSettingsFile(const std::string& path, const AppSettings& settings, std::string& error) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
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
