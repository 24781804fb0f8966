#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "LoadedPlugin.h"

namespace plughost {

struct Notes {
  std::string layout;                // the layout chosen; empty when the plug-in offers no choice
  std::vector<std::string> warnings; // channels fed silence, a sidechain cut or padded
};

struct RenderSettings {
  int blockSize = 512;
  double sampleRate = 0.0; // 0: the input's own; another rate is refused, nothing is resampled
  bool doublePrecision = false;
  std::string layoutName; // empty: chosen from the channel counts
  // How messages name the two inputs (file names, for a command line).
  std::string inputName = "the input";
  std::string sidechainName = "the sidechain";
  // Where the render notes what it chose and what it warns of; null: not kept.
  Notes* notes = nullptr;
  // Called after every block with the frames done and the frames in all.
  std::function<void(size_t done, size_t total)> progress;
};

// The layout whose main input and sidechain take exactly the given channel counts, the one with
// the most outputs among them.
std::optional<size_t> ChooseLayout(const std::vector<LayoutDescription>& layouts, int mainChannels,
                                   int sidechainChannels);

// Runs input, and the sidechain when given (cut or padded with silence to the input's length),
// through the plug-in in blocks of settings.blockSize, the last one shorter. The output has the
// layout's main output channels and the input's length, at the input's rate. Inputs with more
// channels than the layout takes, a sidechain at another rate or one the layout has no port
// for are refused; inputs with fewer channels run with silence in the rest, with a warning.
bool Render(LoadedPlugin& plugin, const AudioData& input, const AudioData* sidechain,
            const RenderSettings& settings, AudioData& output, std::string& error);

} // namespace plughost
