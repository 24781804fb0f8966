#pragma once

#include <string>

namespace plughost {

// Plain words for why a file cannot be read ("no such file", "is a folder, not a file", ...);
// empty when it can be opened for reading.
std::string WhyUnreadable(const std::string& path);

// Whether a file can be written at path, checked before any work is done: its folder exists
// and takes new files, and path is not a folder. False with the reason (path included).
bool CheckWritable(const std::string& path, std::string& error);

} // namespace plughost
