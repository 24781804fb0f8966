/*
 * Makes a uniquely named folder on construction and removes it on destruction; if that fails, the
 * test fails and the path stays empty.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / "brindlewick-XXXXXX").string();
  // mkdtemp writes the name over the X's, so it needs a writable, zero-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()))
    mPath = name.data();
  else
    ADD_FAILURE() << "no temporary folder could be made from " << pattern;
}

TempFolder::~TempFolder() {
  if (mPath.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::File(const std::string& name) const {
  return (std::filesystem::path(mPath) / name).string();
}

} // namespace testing_support
