/*
 * Builds a folder path from the top down, one mkdir for each prefix, and takes a level that
 * already exists as success.
 */
#include "iplug/app/MakeFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace iplug {

bool MakeFolders(const std::string& folder) {
  // For "/a/b" this makes "/a", then "/a/b"; starting at 1 keeps the root slash from giving an
  // empty part.
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/')
      continue;
    const std::string part = folder.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return true;
}

bool MakeFoldersFor(const std::string& filePath) {
  const size_t slash = filePath.rfind('/');
  return slash == std::string::npos || slash == 0 || MakeFolders(filePath.substr(0, slash));
}

} // namespace iplug
