#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plughost {

// What any plug-in format tells about itself, in the host's terms.
struct PluginDescription {
  std::string format; // "CLAP", ...
  std::string id;
  std::string name;
  std::string vendor;
  std::string version;
  std::string url;
  std::string description;
  std::vector<std::string> features;
};

// Values as the plug-in interface carries them (for some formats normalised, for others plain).
struct ParameterDescription {
  uint32_t id = 0;
  std::string name;
  std::string group;
  double minValue = 0.0;
  double maxValue = 1.0;
  double defaultValue = 0.0;
  double value = 0.0;
  std::string valueText; // the plug-in's own text of the current value
  bool stepped = false;
};

struct PortDescription {
  std::string name;
  bool isInput = true;
  bool isMain = false;
  int channels = 0;
};

// Channel counts of one layout: the main input, the other inputs together (sidechain), the main
// output.
struct LayoutDescription {
  std::string name;
  int mainInputs = 0;
  int sidechainInputs = 0;
  int outputs = 0;
};

// One block of non-interleaved channels. Channels the plug-in has but the block lacks are fed
// silence; channels the block has beyond the plug-in's are left alone.
template <typename T> struct AudioBlock {
  const T* const* main = nullptr;
  int mainChannels = 0;
  const T* const* sidechain = nullptr;
  int sidechainChannels = 0;
  T* const* outputs = nullptr;
  int outputChannels = 0;
  int frames = 0;

  // What feeds channel `channel` of input port (bus) `port`: the main channels on port 0, then the
  // sidechain channels across the further ports in turn (`sidechainCursor` counts them; start it
  // at 0 for each block), else `silence`.
  T* InputFor(size_t port, size_t channel, int& sidechainCursor, T* silence) const {
    const T* source = silence;
    if (port == 0) {
      if (main && static_cast<int>(channel) < mainChannels)
        source = main[channel];
    } else if (sidechain && sidechainCursor < sidechainChannels) {
      source = sidechain[sidechainCursor];
    }
    if (port > 0)
      ++sidechainCursor;
    return const_cast<T*>(source); // both interfaces promise not to write inputs
  }

  // Where channel `channel` of output port `port` goes: the block's outputs on port 0, else `sink`.
  T* OutputFor(size_t port, size_t channel, T* sink) const {
    return port == 0 && outputs && static_cast<int>(channel) < outputChannels ? outputs[channel] : sink;
  }
};

// A plug-in instance loaded from a module file, whatever its format. The calling thread acts as
// the host's main thread and, during Process, as its audio thread.
class LoadedPlugin {
public:
  virtual ~LoadedPlugin() = default;

  virtual PluginDescription Describe() const = 0;
  virtual std::vector<ParameterDescription> Parameters() = 0;

  // Layouts the plug-in offers; an empty list when it offers no choice. Listing may change the
  // current layout: select one before activating.
  virtual std::vector<LayoutDescription> Layouts() = 0;
  virtual bool SelectLayout(size_t index) = 0;
  virtual std::vector<PortDescription> Ports() = 0;
  LayoutDescription CurrentLayout();

  // index is the position in Parameters(). The value as the interface carries it; applied at
  // once while inactive, with the next block while active.
  virtual bool SetParameterValue(size_t index, double value) = 0;
  // On the thread that processes, while active: the value by parameter id, with the next block.
  virtual void QueueParameterById(uint32_t id, double value) = 0;
  // The value a text stands for, through the plug-in's own conversion ("50", "on", "-3.0").
  virtual bool TextToValue(size_t index, const std::string& text, double& value) = 0;
  bool SetParameterText(size_t index, const std::string& text) {
    double value = 0.0;
    return TextToValue(index, text, value) && SetParameterValue(index, value);
  }

  virtual bool Activate(double sampleRate, int maxFrames) = 0;
  virtual void Deactivate() = 0;
  virtual bool Process(const AudioBlock<float>& block) = 0;
  virtual bool Process(const AudioBlock<double>& block) = 0;

  virtual bool SaveState(std::vector<uint8_t>& state) = 0;
  virtual bool LoadState(const std::vector<uint8_t>& state) = 0;

  // Runs what the plug-in asked to have run on the main thread.
  virtual void Idle() = 0;
};

} // namespace plughost
