/*
 * Picks the plug-in format from a module's file name and hands the path to that format's Open.
 * Endings are compared with case, after slashes at the end are dropped.
 */
#include "PluginLoader.h"

#include "ClapPlugin.h"
#include "Vst3Plugin.h"

namespace plughost {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size test comes first: for a text shorter than the suffix the subtraction would wrap
  // round.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string WithoutTrailingSlashes(std::string path) {
  // A module can be a folder, so "Synth.vst3/" is a likely spelling; it becomes "Synth.vst3". A
  // lone "/" stays.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

} // namespace

ModuleFormat FormatOfModule(const std::string& path) {
  const std::string trimmed = WithoutTrailingSlashes(path);
  if (EndsWith(trimmed, ".clap"))
    return ModuleFormat::Clap;
  if (EndsWith(trimmed, ".vst3"))
    return ModuleFormat::Vst3;
  return ModuleFormat::Unknown;
}

std::unique_ptr<LoadedPlugin> LoadPlugin(const std::string& path, const std::string& pluginId,
                                         std::string& error) {
  const std::string trimmed = WithoutTrailingSlashes(path);
  switch (FormatOfModule(trimmed)) {
  case ModuleFormat::Clap:
    return ClapPlugin::Open(trimmed, pluginId, error);
  case ModuleFormat::Vst3:
    return Vst3Plugin::Open(trimmed, pluginId, error);
  case ModuleFormat::Unknown:
    break;
  }
  error = path + ": not a plug-in module this host knows (.clap, .vst3)";
  return nullptr;
}

} // namespace plughost
