/*
 * Builds the paths of the settings file and the instance lock from environment variables, with a
 * fallback for each variable that is missing or relative; it only joins strings and creates no
 * folder.
 */
#include "iplug/app/AppPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace iplug {

namespace {

// Only absolute paths count, as the XDG base directory rules say.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value && value[0] == '/') ? value : "";
}

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  // Without a usable HOME the user database is asked, and /tmp serves when that gives no folder
  // either.
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
      home = pw->pw_dir;
  return home.empty() ? "/tmp" : home;
}

} // namespace

std::string AppConfigFolder(const std::string& productName) {
  std::string base = AbsoluteEnv("XDG_CONFIG_HOME");
  if (base.empty())
    base = HomeFolder() + "/.config";
  return base + "/" + productName;
}

std::string AppSettingsPath(const std::string& productName) {
  return AppConfigFolder(productName) + "/settings.ini";
}

std::string AppLockPath(const std::string& productName) {
  // The runtime folder has no folder per product, so the product's name goes into the file name
  // there.
  const std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
  if (!runtime.empty())
    return runtime + "/" + productName + ".lock";
  return AppConfigFolder(productName) + "/instance.lock";
}

} // namespace iplug
