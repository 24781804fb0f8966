#pragma once

#include <string>

namespace iplug {

// Creates `folder` and every missing folder above it, private to the user. True when it is
// there afterwards; errno tells why not.
bool MakeFolders(const std::string& folder);
// The same for the folder a file goes in.
bool MakeFoldersFor(const std::string& filePath);

} // namespace iplug
