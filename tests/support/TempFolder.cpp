#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder() {
  // A random name, taken only if creating it makes a new folder: what mkdtemp does, on every
  // platform.
  static std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path base(::testing::TempDir());
  for (int attempt = 0; attempt < 100 && mPath.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof(name), "brindlewick-%016llx", static_cast<unsigned long long>(random()));
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error))
      mPath = (base / name).string();
  }
  if (mPath.empty())
    ADD_FAILURE() << "no temporary folder could be made in " << base.string();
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
