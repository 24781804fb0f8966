#include "support/ProcessResources.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count - 1; // the iterator's own
}

// Each attached segment is one mapping, named by its key ("/SYSV0000002a"), even once removed.
int AttachedSharedMemoryCount() {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.find(" /SYSV") != std::string::npos)
      ++count;
  return count;
}

} // namespace testing_support
