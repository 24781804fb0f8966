#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "LoadedPlugin.h"

namespace plughost {

struct RenderSettings {
  int blockSize = 512;
  double sampleRate = 0.0; // 0: the input's own
  bool doublePrecision = false;
  std::string layoutName; // empty: chosen from the channel counts
};

// The layout whose main input and sidechain take exactly the given channel counts, the one with
// the most outputs among them.
std::optional<size_t> ChooseLayout(const std::vector<LayoutDescription>& layouts, int mainChannels,
                                   int sidechainChannels);

// Runs input, and the sidechain when given (cut or padded with silence to the input's length),
// through the plug-in in blocks of settings.blockSize, the last one shorter. The output has the
// layout's main output channels and the input's length, at the processing rate.
bool Render(LoadedPlugin& plugin, const AudioData& input, const AudioData* sidechain,
            const RenderSettings& settings, AudioData& output, std::string& error);

} // namespace plughost
