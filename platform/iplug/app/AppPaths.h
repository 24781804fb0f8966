#pragma once

#include <string>

namespace iplug {

// Linux: $XDG_CONFIG_HOME/<product>, or ~/.config/<product> when the variable is unset or not
// an absolute path. Windows: <product> in the user's local application-data folder. UTF-8.
std::string AppConfigFolder(const std::string& productName);
std::string AppSettingsPath(const std::string& productName);
// Linux's single-instance lock: in $XDG_RUNTIME_DIR when set, else in the config folder.
std::string AppLockPath(const std::string& productName);

} // namespace iplug
