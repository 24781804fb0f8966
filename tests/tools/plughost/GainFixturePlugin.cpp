// A tiny module built on the CLAP adapter for testing the host tool: out = gain * main
// (negated while Invert is on) + sidechain, with layouts "2.2-2" (the default) and "1-1".

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "clap/helpers/plugin.h"

namespace {

constexpr clap_id kGainId = 0;
// Differs from the parameter's index, which is 1, so id and index cannot be used interchangeably.
constexpr clap_id kInvertId = 7;

const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};
const clap_plugin_descriptor_t kDescriptor = {
    CLAP_VERSION_INIT, "test.plughost.gain", "Gain Fixture", "Tests", "", "", "", "0.1.0", "gain", kFeatures};

struct Layout {
  const char* name;
  uint32_t mainChannels;
  uint32_t sidechainChannels;
};
// The position in this array is both the configuration id and the value of mLayout. A
// sidechainChannels of 0 means there is no second input port.
constexpr Layout kLayouts[] = {{"2.2-2", 2, 2}, {"1-1", 1, 0}};

class GainFixture final : public clap::helpers::Plugin<0, 0> {
public:
  explicit GainFixture(const clap_host_t* host) : Plugin(&kDescriptor, host) {}

private:
  bool implementsParams() const noexcept override { return true; }
  bool implementsState() const noexcept override { return true; }
  bool implementsAudioPorts() const noexcept override { return true; }
  bool implementsAudioPortsConfig() const noexcept override { return true; }

  bool init() override {
    requestHostCallback();
    return true;
  }
  void onMainThread() override { ++mMainThreadCalls; }

  uint32_t paramsCount() override { return 2; }
  bool paramsInfo(uint32_t index, clap_param_info_t* info) override {
    *info = clap_param_info_t{};
    info->id = index == 0 ? kGainId : kInvertId;
    std::snprintf(info->name, sizeof(info->name), "%s", index == 0 ? "Gain" : "Invert");
    // min_value stays 0 from the clearing above, so Gain runs from 0 to 2 and Invert from 0 to 1
    // in one step.
    info->max_value = index == 0 ? 2.0 : 1.0;
    info->default_value = index == 0 ? 1.0 : 0.0;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE | (index == 0 ? 0 : CLAP_PARAM_IS_STEPPED);
    return true;
  }
  // Maps a parameter id to its storage; null marks an unknown id, which paramsValue refuses and
  // Apply skips.
  double* Slot(clap_id id) { return id == kGainId ? &mGain : id == kInvertId ? &mInvert : nullptr; }
  bool paramsValue(clap_id id, double* value) override {
    const double* slot = Slot(id);
    return slot && (*value = *slot, true);
  }
  bool paramsValueToText(clap_id id, double value, char* display, uint32_t size) override {
    if (id == kInvertId)
      return std::snprintf(display, size, "%s", value >= 0.5 ? "on" : "off") >= 0;
    return id == kGainId && std::snprintf(display, size, "%.2f", value) >= 0;
  }
  bool paramsTextToValue(clap_id id, const char* display, double* value) override {
    if (id == kInvertId) {
      *value = std::strcmp(display, "on") == 0 ? 1.0 : 0.0;
      // Only the exact words are accepted; other text returns false even though the value has been
      // set to 0.
      return std::strcmp(display, "on") == 0 || std::strcmp(display, "off") == 0;
    }
    char* end = nullptr;
    *value = std::strtod(display, &end);
    // end moves past display only if a number was read, so "abc" is refused and "1.5" gives 1.5.
    return id == kGainId && end != display;
  }
  void paramsFlush(const clap_input_events_t* in, const clap_output_events_t*) override { Apply(in); }

  // Shared by process and paramsFlush, so changes arrive with or without audio. Event times are
  // not used: changes apply before the block's first sample, and the last one for a parameter
  // wins.
  void Apply(const clap_input_events_t* in) {
    for (uint32_t i = 0; i < in->size(in); ++i) {
      const clap_event_header_t* event = in->get(in, i);
      if (!event || event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != CLAP_EVENT_PARAM_VALUE)
        continue;
      const auto* change = reinterpret_cast<const clap_event_param_value_t*>(event);
      if (double* slot = Slot(change->param_id))
        *slot = change->value;
    }
  }

  bool stateSave(const clap_ostream_t* stream) override {
    // The state is two raw doubles, gain first; stateLoad reads them in the same order. A partial
    // write counts as failure.
    const double values[2] = {mGain, mInvert};
    return stream->write(stream, values, sizeof(values)) == static_cast<int64_t>(sizeof(values));
  }
  bool stateLoad(const clap_istream_t* stream) override {
    // Read into a local array first, so a short read leaves the current values untouched.
    double values[2];
    if (stream->read(stream, values, sizeof(values)) != static_cast<int64_t>(sizeof(values)))
      return false;
    mGain = values[0];
    mInvert = values[1];
    return true;
  }

  uint32_t audioPortsConfigCount() override { return 2; }
  bool audioPortsGetConfig(uint32_t index, clap_audio_ports_config_t* config) override {
    const Layout& layout = kLayouts[index];
    *config = clap_audio_ports_config_t{};
    config->id = index;
    std::snprintf(config->name, sizeof(config->name), "%s", layout.name);
    config->input_port_count = layout.sidechainChannels ? 2 : 1;
    config->output_port_count = 1;
    config->has_main_input = config->has_main_output = true;
    config->main_input_channel_count = config->main_output_channel_count = layout.mainChannels;
    return true;
  }
  bool audioPortsSetConfig(clap_id id) override {
    // Keeps mLayout a valid index into kLayouts.
    if (id >= 2)
      return false;
    mLayout = id;
    return true;
  }
  uint32_t audioPortsCount(bool isInput) override {
    // The && binds before the conditional, so only the input side of "2.2-2" reports 2 ports;
    // outputs report 1.
    return isInput && kLayouts[mLayout].sidechainChannels ? 2 : 1;
  }
  bool audioPortsInfo(uint32_t index, bool isInput, clap_audio_port_info_t* info) override {
    *info = clap_audio_port_info_t{};
    info->id = index;
    std::snprintf(info->name, sizeof(info->name), "%s", index == 0 ? "main" : "sidechain");
    info->flags = (index == 0 ? CLAP_AUDIO_PORT_IS_MAIN : 0) | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
    // The direction does not matter here: port 0 has the main width on both sides, and only inputs
    // have a port 1.
    info->channel_count = index == 0 ? kLayouts[mLayout].mainChannels : kLayouts[mLayout].sidechainChannels;
    info->in_place_pair = CLAP_INVALID_ID;
    (void)isInput;
    return true;
  }

  // T is the sample type, and channels picks the matching pointers from a buffer. The sidechain is
  // added after the gain and is not scaled: gain -2, main 0.25 and sidechain 0.1 give -0.4. Main
  // input is read before the output is written at the same position, so the two may share a
  // buffer.
  template <typename T>
  static void Run(const clap_process_t* p, T** (*channels)(const clap_audio_buffer_t&), double gain) {
    const clap_audio_buffer_t& out = p->audio_outputs[0];
    for (uint32_t c = 0; c < out.channel_count; ++c)
      for (uint32_t i = 0; i < p->frames_count; ++i) {
        double x = gain * channels(p->audio_inputs[0])[c][i];
        // An output channel that the sidechain lacks gets the main signal alone.
        if (p->audio_inputs_count > 1 && c < p->audio_inputs[1].channel_count)
          x += channels(p->audio_inputs[1])[c][i];
        channels(out)[c][i] = static_cast<T>(x);
      }
  }

  clap_process_status process(const clap_process_t* p) override {
    // Runs before the port check, so parameter changes take effect even for a block that is
    // refused.
    Apply(p->in_events);
    if (p->audio_outputs_count < 1 || p->audio_inputs_count < 1)
      return CLAP_PROCESS_ERROR;
    const double gain = mInvert >= 0.5 ? -mGain : mGain;
    // The output buffer decides the sample format for the inputs as well.
    if (p->audio_outputs[0].data64)
      Run<double>(
          p, [](const clap_audio_buffer_t& b) { return b.data64; }, gain);
    else
      Run<float>(
          p, [](const clap_audio_buffer_t& b) { return b.data32; }, gain);
    return CLAP_PROCESS_CONTINUE;
  }

  double mGain = 1.0;
  double mInvert = 0.0;
  clap_id mLayout = 0;
  int mMainThreadCalls = 0;
};

bool CLAP_ABI EntryInit(const char*) {
  return true;
}
void CLAP_ABI EntryDeinit() {}

uint32_t CLAP_ABI Count(const clap_plugin_factory_t*) {
  return 1;
}
const clap_plugin_descriptor_t* CLAP_ABI Descriptor(const clap_plugin_factory_t*, uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
const clap_plugin_t* CLAP_ABI Create(const clap_plugin_factory_t*, const clap_host_t* host, const char* id) {
  if (!id || std::strcmp(id, kDescriptor.id) != 0)
    return nullptr;
  // With nothrow, a failed allocation becomes a null return instead of an exception crossing the C
  // interface.
  auto* plugin = new (std::nothrow) GainFixture(host);
  return plugin ? plugin->clapPlugin() : nullptr;
}
const clap_plugin_factory_t kFactory = {&Count, &Descriptor, &Create};

const void* CLAP_ABI EntryGetFactory(const char* id) {
  return id && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}

} // namespace

extern "C" {
// A const object at namespace scope has internal linkage by default; this extern declaration gives
// it external linkage, so a host can look up the symbol.
CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;
const clap_plugin_entry_t clap_entry = {CLAP_VERSION_INIT, &EntryInit, &EntryDeinit, &EntryGetFactory};
}
