#pragma once

#include <string>
#include <vector>

#include "AudioFile.h"
#include "Render.h"

namespace plughost {

// One --param (text through the plug-in's own conversion) or --param-value (the value as the
// interface carries it).
struct ParameterSetting {
  std::string key; // index or name
  std::string value;
  bool isText = true;
};

struct Command {
  enum class Kind { Help, Info, Process, Signal };
  Kind kind = Kind::Help;
  std::string pluginPath;
  std::string pluginId;
  std::string inputPath;
  std::string outputPath;
  std::string sidechainPath;
  std::string loadStatePath;
  std::string saveStatePath;
  std::vector<ParameterSetting> parameters;
  RenderSettings render;
  SampleFormat outputFormat = SampleFormat::Float32;
  double signalSeconds = 4.0;
};

// false, with the reason in error, for arguments that make no command.
bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);
const char* UsageText();

} // namespace plughost
