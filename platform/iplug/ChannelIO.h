#pragma once

#include <string_view>
#include <vector>

namespace iplug {

// One channel configuration: channel counts per input bus (main first, then sidechain) and per
// output bus.
struct IOConfig {
  std::vector<int> inputBuses;
  std::vector<int> outputBuses;

  int InputChannels() const;
  int OutputChannels() const;
  int InputBusChannels(int bus) const {
    return bus < static_cast<int>(inputBuses.size()) ? inputBuses[bus] : 0;
  }
  int OutputBusChannels(int bus) const {
    return bus < static_cast<int>(outputBuses.size()) ? outputBuses[bus] : 0;
  }
};

// Parses "1-1 1.1-1 2.2-2": configurations separated by blanks, each "inputs-outputs", buses
// separated by '.'. Malformed configurations are skipped.
std::vector<IOConfig> ParseChannelIO(std::string_view text);

} // namespace iplug
