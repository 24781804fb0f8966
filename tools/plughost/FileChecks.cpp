/*
 * Answers, in words for the user, whether a path can be read or written. Failing file system
 * queries go into an error_code, so they do not throw, and neither check creates the file.
 */
#include "FileChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace plughost {

namespace fs = std::filesystem;

std::string WhyUnreadable(const std::string& path) {
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (!fs::exists(status))
    return "no such file";
  if (fs::is_directory(status))
    return "is a folder, not a file";
  std::ifstream file(path, std::ios::binary);
  // The stream does not say why it failed, so access is asked afterwards to tell missing
  // permission from other causes.
  if (!file)
    return access(path.c_str(), R_OK) != 0 ? "cannot be read: permission denied" : "cannot be opened";
  return "";
}

bool CheckWritable(const std::string& path, std::string& error) {
  std::error_code code;
  if (fs::is_directory(path, code)) {
    error = path + ": is a folder, not a file";
    return false;
  }
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "out.wav" has an empty parent path; it lies in the current folder.
  if (folder.empty())
    folder = ".";
  if (!fs::is_directory(folder, code)) {
    error = path + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0 ||
      (fs::exists(path, code) && access(path.c_str(), W_OK) != 0)) {
    error = path + ": cannot be written: permission denied";
    return false;
  }
  return true;
}

} // namespace plughost
