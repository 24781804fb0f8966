/*
 * Picks the plug-in format from the path's ending alone, without opening the file; the match is
 * case-sensitive.
 */
#include "PluginLoader.h"

#include "ClapPlugin.h"
#include "Vst3Plugin.h"

namespace plughost {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::unique_ptr<LoadedPlugin> LoadPlugin(const std::string& path, const std::string& pluginId,
                                         std::string& error) {
  std::string trimmed = path;
  // A module may be a directory and its path may end in a slash: "Gain.vst3/" becomes "Gain.vst3",
  // which the suffix test can match. A lone "/" is kept.
  while (trimmed.size() > 1 && trimmed.back() == '/')
    trimmed.pop_back();
  if (EndsWith(trimmed, ".clap"))
    return ClapPlugin::Open(trimmed, pluginId, error);
  if (EndsWith(trimmed, ".vst3"))
    return Vst3Plugin::Open(trimmed, pluginId, error);
  error = path + ": not a plug-in module this host knows (.clap, .vst3)";
  return nullptr;
}

} // namespace plughost
