#pragma once

#include <optional>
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
  std::optional<SampleFormat> outputFormat; // unset: the output file type's own default
  double signalSeconds = 4.0;
  // editor: how long to run (0: until the window closes), the display scale, where to put a
  // picture of the window, and which main-loop services the host withholds.
  double editorSeconds = 0.0;
  double editorScale = 1.0;
  std::string screenshotPath;
  bool withholdTimers = false;
  bool withholdFds = false;
  bool withholdRunLoop = false;
  bool progressBar = false; // draw one on the error stream (a terminal) while processing
  // Options given that the command does not use, in words; the command still runs.
  std::vector<std::string> warnings;
};

// Limits of what the tool takes, so that no command line can make it exhaust memory.
inline constexpr int kMaxBlockFrames = 65536;
inline constexpr double kMinRate = 1000.0;
inline constexpr double kMaxRate = 768000.0;
inline constexpr double kMaxSignalSeconds = 3600.0;

// false, with the reason in error, for arguments that make no command.
bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);
const char* UsageText();

} // namespace plughost
