/*
 * Runs a whole recording through a plug-in, block by block, and collects the main output. Render
 * checks the settings, fits the sidechain to the input's length, selects a layout and checks the
 * channels against it, all before activating. RenderAs then feeds the blocks in single or double
 * precision, and the plug-in is deactivated whether or not they succeeded. Audio is held as
 * doubles throughout, one vector per channel, and the input's length and rate set those of the
 * output.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace plughost {

namespace {

// chosenName is the selected layout's name, empty when the plug-in offers no choice.
bool SelectLayout(LoadedPlugin& plugin, int mainChannels, int sidechainChannels, const std::string& name,
                  std::string& chosenName, std::string& error) {
  const std::vector<LayoutDescription> layouts = plugin.Layouts();
  if (layouts.empty())
    return true; // the plug-in's ports are what they are
  std::optional<size_t> chosen;
  // A name decides alone, whatever the channel counts; CheckChannels compares those afterwards.
  // The first layout with that name is taken.
  if (!name.empty()) {
    for (size_t i = 0; i < layouts.size() && !chosen; ++i)
      if (layouts[i].name == name)
        chosen = i;
  } else {
    chosen = ChooseLayout(layouts, mainChannels, sidechainChannels);
  }
  if (!chosen) {
    error = name.empty() ? "no layout takes " + std::to_string(mainChannels) + " main and " +
                               std::to_string(sidechainChannels) + " sidechain channels; layouts:"
                         : "no layout named \"" + name + "\"; layouts:";
    for (const LayoutDescription& layout : layouts)
      error += " " + layout.name;
    return false;
  }
  if (!plugin.SelectLayout(*chosen)) {
    error = "the plug-in refused layout " + layouts[*chosen].name;
    return false;
  }
  chosenName = layouts[*chosen].name;
  return true;
}

// Channel pointers at a frame offset, for one block.
template <typename T> struct BlockChannels {
  std::vector<std::vector<T>> storage; // used when samples are converted
  std::vector<T*> pointers;
};

// Feeds the input in blocks of samples of type T and writes the results into output, whose
// channels must already have the input's length. The sidechain must have that length too, since
// both are read at the same offsets. False as soon as a block fails, with the earlier blocks left
// in output.
template <typename T>
bool RenderAs(LoadedPlugin& plugin, const AudioData& input, const AudioData& sidechain, int blockSize,
              AudioData& output, const std::function<void(size_t, size_t)>& progress) {
  const size_t frames = input.Frames();
  BlockChannels<T> main, side, out;
  // AudioData holds doubles, so for double the plug-in can work on the data in place; for float
  // each block goes through storage.
  constexpr bool kConvert = !std::is_same_v<T, double>;
  auto prepare = [&](BlockChannels<T>& block, size_t channels) {
    // Buffers are sized once for a full block and reused, so the loop allocates none for samples.
    block.pointers.assign(channels, nullptr);
    if (kConvert)
      block.storage.assign(channels, std::vector<T>(static_cast<size_t>(blockSize)));
  };
  prepare(main, input.channels.size());
  prepare(side, sidechain.channels.size());
  prepare(out, output.channels.size());

  // Aims the channel pointers at the block starting at offset. With conversion they lead to
  // storage, filled from data first if copyIn is set; output has nothing to bring in, so it passes
  // false.
  auto point = [&](BlockChannels<T>& block, const AudioData& data, size_t offset, size_t count, bool copyIn) {
    for (size_t c = 0; c < block.pointers.size(); ++c) {
      if constexpr (kConvert) {
        if (copyIn)
          std::transform(data.channels[c].begin() + offset, data.channels[c].begin() + offset + count,
                         block.storage[c].begin(), [](double x) { return static_cast<T>(x); });
        block.pointers[c] = block.storage[c].data();
      } else {
        // The cast serves both directions: output itself is not const and is written through these
        // pointers, while input channels are handed on as const in the block.
        block.pointers[c] = const_cast<T*>(data.channels[c].data() + offset);
      }
    }
  };

  for (size_t offset = 0; offset < frames; offset += static_cast<size_t>(blockSize)) {
    // The last block takes what is left: 1000 frames in blocks of 512 make 512 and then 488.
    const size_t count = std::min(frames - offset, static_cast<size_t>(blockSize));
    point(main, input, offset, count, true);
    point(side, sidechain, offset, count, true);
    point(out, output, offset, count, false);
    AudioBlock<T> block;
    block.main = main.pointers.data();
    block.mainChannels = static_cast<int>(main.pointers.size());
    block.sidechain = side.pointers.data();
    block.sidechainChannels = static_cast<int>(side.pointers.size());
    block.outputs = out.pointers.data();
    block.outputChannels = static_cast<int>(out.pointers.size());
    block.frames = static_cast<int>(count);
    if (!plugin.Process(block))
      return false;
    // Only count frames are copied back; after a short last block the rest of storage still holds
    // older samples.
    if constexpr (kConvert)
      for (size_t c = 0; c < out.pointers.size(); ++c)
        std::copy(out.storage[c].begin(), out.storage[c].begin() + count,
                  output.channels[c].begin() + offset);
    // Audio and main thread are one here, so between blocks is when the plug-in's main-thread
    // requests get their turn.
    plugin.Idle();
    if (progress)
      progress(offset + count, frames);
  }
  return true;
}

std::string Channels(size_t n) {
  return std::to_string(n) + (n == 1 ? " channel" : " channels");
}

// Every channel of each input has a port channel to go to, and the sidechain runs at the input's
// rate; what is fed silence instead is stated.
bool CheckChannels(const LayoutDescription& layout, const AudioData& input, const AudioData* sidechain,
                   const RenderSettings& settings, std::vector<std::string>& warnings, std::string& error) {
  const std::string name = layout.name.empty() ? "the plug-in" : "layout " + layout.name;
  const size_t main = input.channels.size();
  // Too many channels is an error because some would be dropped unheard; too few is a warning,
  // since the plug-in can be fed silence.
  if (main > static_cast<size_t>(layout.mainInputs)) {
    error = settings.inputName + " has " + Channels(main) + "; " + name + " takes " +
            Channels(static_cast<size_t>(layout.mainInputs)) + " of main input";
    return false;
  }
  if (main < static_cast<size_t>(layout.mainInputs))
    warnings.push_back(settings.inputName + " has " + Channels(main) + "; " + name + " takes " +
                       Channels(static_cast<size_t>(layout.mainInputs)) + ": the rest get silence");
  if (!sidechain)
    return true;
  const size_t side = sidechain->channels.size();
  if (layout.sidechainInputs == 0 || side > static_cast<size_t>(layout.sidechainInputs)) {
    error = settings.sidechainName + " has " + Channels(side) + "; " + name + " takes " +
            (layout.sidechainInputs == 0 ? "no sidechain"
                                         : Channels(static_cast<size_t>(layout.sidechainInputs)));
    return false;
  }
  // The rates are compared exactly, while the message rounds them to whole Hz.
  if (sidechain->sampleRate != input.sampleRate) {
    error = settings.sidechainName + " runs at " + std::to_string(std::lround(sidechain->sampleRate)) +
            " Hz, " + settings.inputName + " at " + std::to_string(std::lround(input.sampleRate)) +
            " Hz; plughost does not resample";
    return false;
  }
  if (side < static_cast<size_t>(layout.sidechainInputs))
    warnings.push_back(settings.sidechainName + " has " + Channels(side) + "; " + name + " takes " +
                       Channels(static_cast<size_t>(layout.sidechainInputs)) + ": the rest get silence");
  // These lengths are those of the sidechain as given, not of the fitted copy Render makes, which
  // would always match.
  if (sidechain->Frames() < input.Frames())
    warnings.push_back(settings.sidechainName + " is shorter than " + settings.inputName +
                       ": padded with silence to its length");
  else if (sidechain->Frames() > input.Frames())
    warnings.push_back(settings.sidechainName + " is longer than " + settings.inputName +
                       ": cut to its length");
  return true;
}

} // namespace

std::optional<size_t> ChooseLayout(const std::vector<LayoutDescription>& layouts, int mainChannels,
                                   int sidechainChannels) {
  std::optional<size_t> best;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const LayoutDescription& layout = layouts[i];
    if (layout.mainInputs != mainChannels || layout.sidechainInputs != sidechainChannels)
      continue;
    // Among layouts that fit exactly, the one with the most outputs wins. The comparison is
    // strict, so the earlier keeps a tie: outputs of 2, 6 and 6 give index 1.
    if (!best || layout.outputs > layouts[*best].outputs)
      best = i;
  }
  return best;
}

bool Render(LoadedPlugin& plugin, const AudioData& input, const AudioData* sidechain,
            const RenderSettings& settings, AudioData& output, std::string& error) {
  if (input.channels.empty()) {
    error = "the input has no channels";
    return false;
  }
  if (settings.blockSize <= 0) {
    error = "the block size must be at least 1";
    return false;
  }
  // A rate of zero or less means none was asked for, and the input's own is used.
  if (settings.sampleRate > 0.0 && settings.sampleRate != input.sampleRate) {
    error = settings.inputName + " runs at " + std::to_string(std::lround(input.sampleRate)) +
            " Hz, not at the rate asked for (" + std::to_string(std::lround(settings.sampleRate)) +
            " Hz); plughost does not resample: convert the file first, or leave out the rate";
    return false;
  }
  // A copy with exactly the input's length per channel, which RenderAs relies on. For an input of
  // 100 frames, 60 sidechain frames are followed by 40 zeros, and 150 are cut to the first 100.
  // Without a sidechain it stays empty and counts as 0 channels when a layout is chosen.
  AudioData side;
  if (sidechain) {
    side.sampleRate = sidechain->sampleRate;
    for (const auto& channel : sidechain->channels) {
      side.channels.emplace_back(channel.begin(), channel.begin() + std::min(channel.size(), input.Frames()));
      side.channels.back().resize(input.Frames(), 0.0);
    }
  }
  std::string layoutName;
  if (!SelectLayout(plugin, static_cast<int>(input.channels.size()), static_cast<int>(side.channels.size()),
                    settings.layoutName, layoutName, error))
    return false;
  // Read after the selection, so the counts are those now in force, also for a plug-in that offers
  // no layouts.
  LayoutDescription layout = plugin.CurrentLayout();
  if (layout.outputs <= 0) {
    error = "the plug-in has no main output";
    return false;
  }
  layout.name = layoutName;
  std::vector<std::string> warnings;
  if (!CheckChannels(layout, input, sidechain, settings, warnings, error))
    return false;
  // Passed on before activation, so the caller has the layout and warnings even if a later step
  // fails. Warnings are added to those already there.
  if (settings.notes) {
    settings.notes->layout = layoutName;
    settings.notes->warnings.insert(settings.notes->warnings.end(), warnings.begin(), warnings.end());
  }
  const double sampleRate = input.sampleRate;
  // The block size is the most frames the plug-in is told to expect, and RenderAs does not go
  // beyond it.
  if (!plugin.Activate(sampleRate, settings.blockSize)) {
    error = "the plug-in refused to activate at " + std::to_string(std::lround(sampleRate)) + " Hz";
    return false;
  }
  output.sampleRate = sampleRate;
  // Sized in full beforehand, because RenderAs writes into the channels and does not grow them.
  output.channels.assign(static_cast<size_t>(layout.outputs), std::vector<double>(input.Frames(), 0.0));
  const bool done = settings.doublePrecision
                        ? RenderAs<double>(plugin, input, side, settings.blockSize, output, settings.progress)
                        : RenderAs<float>(plugin, input, side, settings.blockSize, output, settings.progress);
  // Deactivation also follows a failed block, so the plug-in is not left active.
  plugin.Deactivate();
  if (!done)
    error = "the plug-in failed to process a block";
  return done;
}

} // namespace plughost
