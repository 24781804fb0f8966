#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "LoadedPlugin.h"

namespace plughost {

// The descriptor, the parameters (index, id, name, range, default, value and its text), the
// current ports and the layouts, as plain text. Listing the layouts may change the current one.
void PrintReport(std::ostream& out, LoadedPlugin& plugin);

// What one process command did, for the lines it prints at the end.
struct ProcessSummary {
  PluginDescription plugin;
  std::string pluginPath;
  std::vector<std::string> settings; // "name [index] = text" of each parameter set
  std::string layout;                // empty when the plug-in offers no choice
  double sampleRate = 0.0;
  int blockSize = 0;
  bool doublePrecision = false;
  size_t frames = 0;
  double peakIn = 0.0, peakOut = 0.0; // largest magnitude over all channels
  std::string inputPath, outputPath, savedStatePath;
};
void PrintProcessSummary(std::ostream& out, const ProcessSummary& summary);

// The largest magnitude of any sample.
double PeakOf(const AudioData& audio);

} // namespace plughost
