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
  enum class Kind { Help, Info, Process, Signal, Editor };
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
  // editor: how long to run (0: until the window closes), the display scale, where to put a
  // picture of the window, and which main-loop services the host withholds.
  double editorSeconds = 0.0;
  double editorScale = 1.0;
  std::string screenshotPath;
  bool withholdTimers = false;
  bool withholdFds = false;
  bool withholdRunLoop = false;
};

// false, with the reason in error, for arguments that make no command.
bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);
const char* UsageText();

} // namespace plughost
