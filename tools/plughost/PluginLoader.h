#pragma once

#include <memory>
#include <string>

#include "LoadedPlugin.h"

namespace plughost {

enum class ModuleFormat { Unknown, Clap, Vst3 };

// A module's format from its file name (".clap", ".vst3"), trailing slashes ignored.
ModuleFormat FormatOfModule(const std::string& path);

// Opens a plug-in module by path, choosing the format from the file name (".clap", ".vst3").
// pluginId empty: the module's first plug-in. Null, with the reason in error, on failure.
std::unique_ptr<LoadedPlugin> LoadPlugin(const std::string& path, const std::string& pluginId,
                                         std::string& error);

} // namespace plughost
