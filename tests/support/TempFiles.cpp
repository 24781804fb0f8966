/*
 * Builds file paths that differ by a random 64-bit number.
 */
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace testing_support {

std::filesystem::path UniqueTempPath(const std::string& stem, const std::string& extension) {
  static std::mt19937_64 random{std::random_device{}()};
  // Sixteen hex digits, padded with zeros, and the terminating zero.
  char part[17];
  std::snprintf(part, sizeof(part), "%016llx", static_cast<unsigned long long>(random()));
  return std::filesystem::path(::testing::TempDir()) / (stem + "-" + part + extension);
}

} // namespace testing_support
