#pragma once

#include <string>

namespace iplug {

// $XDG_CONFIG_HOME/<product>, or ~/.config/<product> when the variable is unset or not an
// absolute path.
std::string AppConfigFolder(const std::string& productName);
std::string AppSettingsPath(const std::string& productName);
// The single-instance lock: in $XDG_RUNTIME_DIR when set, else in the config folder.
std::string AppLockPath(const std::string& productName);

} // namespace iplug
