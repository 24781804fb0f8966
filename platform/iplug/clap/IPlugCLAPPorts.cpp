/*
 * Describes the plug-in's audio ports to a CLAP host, working from the configurations that
 * GetIOConfigs lists. mConfigIndex selects one of them: audioPortsSetConfig changes it, and
 * audioPortsCount and audioPortsInfo answer for the configuration it selects. audioPortsGetConfig
 * describes a configuration without selecting it. A configuration's id is its index in the list,
 * so the list's order must not change while a host holds such ids.
 */
#include <cstdio>
#include <string>

#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

namespace {

// Channel counts other than 1 and 2, zero among them, get an empty string, not a null pointer.
const char* PortType(int channels) {
  return channels == 1 ? CLAP_PORT_MONO : channels == 2 ? CLAP_PORT_STEREO : "";
}

// "2.2-2": input buses, a hyphen, output buses, buses joined by '.'.
std::string ConfigName(const IOConfig& config) {
  auto side = [](const std::vector<int>& buses) {
    std::string text;
    for (size_t i = 0; i < buses.size(); ++i) {
      if (i)
        text += '.';
      text += std::to_string(buses[i]);
    }
    return text;
  };
  return side(config.inputBuses) + "-" + side(config.outputBuses);
}

// The engine works in 64-bit samples; the block hook takes one sample format for all channels.
constexpr uint32_t kPortFlags = CLAP_AUDIO_PORT_SUPPORTS_64BITS | CLAP_AUDIO_PORT_PREFERS_64BITS |
                                CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE;

} // namespace

// Compares input plus output channels. The strict comparison keeps the earliest on a tie: totals
// of 2, 4 and 4 give index 1. An empty list gives 0, which is then no valid index.
size_t IPlugCLAP::WidestConfig() const {
  const std::vector<IOConfig>& configs = GetIOConfigs();
  size_t widest = 0;
  for (size_t i = 1; i < configs.size(); ++i)
    if (configs[i].InputChannels() + configs[i].OutputChannels() >
        configs[widest].InputChannels() + configs[widest].OutputChannels())
      widest = i;
  return widest;
}

uint32_t IPlugCLAP::audioPortsCount(bool isInput) {
  const std::vector<IOConfig>& configs = GetIOConfigs();
  // Also covers an empty list, where even index 0 is out of range.
  if (mConfigIndex >= configs.size())
    return 0;
  const IOConfig& config = configs[mConfigIndex];
  return static_cast<uint32_t>(isInput ? config.inputBuses.size() : config.outputBuses.size());
}

// The main port first, flagged main; the sidechain is the second input port.
bool IPlugCLAP::audioPortsInfo(uint32_t index, bool isInput, clap_audio_port_info_t* info) {
  const IOConfig& config = GetIOConfigs()[mConfigIndex];
  const int channels = isInput ? config.InputBusChannels(static_cast<int>(index))
                               : config.OutputBusChannels(static_cast<int>(index));
  *info = clap_audio_port_info_t{};
  // Ids count from 0 in each direction, so the first input and the first output both have id 0.
  info->id = index;
  std::snprintf(info->name, sizeof(info->name), "%s",
                !isInput     ? "Output"
                : index == 0 ? "Input"
                             : "Sidechain Input");
  info->flags = kPortFlags | (index == 0 ? uint32_t{CLAP_AUDIO_PORT_IS_MAIN} : 0u);
  info->channel_count = static_cast<uint32_t>(channels);
  info->port_type = PortType(channels);
  // No port is offered as an in-place partner of another.
  info->in_place_pair = CLAP_INVALID_ID;
  return true;
}

uint32_t IPlugCLAP::audioPortsConfigCount() {
  return static_cast<uint32_t>(GetIOConfigs().size());
}

bool IPlugCLAP::audioPortsGetConfig(uint32_t index, clap_audio_ports_config_t* config) {
  const IOConfig& io = GetIOConfigs()[index];
  *config = clap_audio_ports_config_t{};
  config->id = index;
  std::snprintf(config->name, sizeof(config->name), "%s", ConfigName(io).c_str());
  config->input_port_count = static_cast<uint32_t>(io.inputBuses.size());
  config->output_port_count = static_cast<uint32_t>(io.outputBuses.size());
  config->has_main_input = !io.inputBuses.empty();
  config->main_input_channel_count = static_cast<uint32_t>(io.InputBusChannels(0));
  config->main_input_port_type = PortType(io.InputBusChannels(0));
  config->has_main_output = !io.outputBuses.empty();
  config->main_output_channel_count = static_cast<uint32_t>(io.OutputBusChannels(0));
  config->main_output_port_type = PortType(io.OutputBusChannels(0));
  return true;
}

bool IPlugCLAP::audioPortsSetConfig(clap_id configId) {
  // The id is unsigned, so one upper bound is enough. A refused id leaves the earlier selection in
  // force.
  if (configId >= GetIOConfigs().size())
    return false;
  mConfigIndex = configId;
  return true;
}

} // namespace iplug
