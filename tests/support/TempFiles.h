#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A path in the test framework's temporary folder that no other test run uses: the stem, a random
// part and the extension. Nothing is created.
std::filesystem::path UniqueTempPath(const std::string& stem, const std::string& extension);

} // namespace testing_support
