#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Parameters.h"

// The settings every benchmark of the block road runs, as plain parameter values.
struct BenchSetting {
  const char* name;
  std::vector<std::pair<int, double>> params;
  bool sidechain; // the sidechain pair is connected
};

inline const std::vector<BenchSetting>& BenchSettings() {
  static const std::vector<BenchSetting> settings = {
      {"default", {}, false},
      {"pressure90", {{kPressureL, 90}, {kPressureR, 90}}, false},
      {"midside_hp", {{kMidSide, 1}, {kSidechainHP, 150}, {kPressureL, 50}, {kPressureR, 50}}, false},
      {"ext_sidechain", {{kExtSidechain, 1}, {kPressureL, 60}, {kPressureR, 60}}, true},
      {"hard", {{kPressureL, 90}, {kPressureR, 90}, {kPawClawL, 80}, {kPawClawR, 80}}, false},
  };
  return settings;
}

// Input channels of noise at 0.8 of full scale, the same in every benchmark.
inline std::vector<std::vector<double>> BenchInputs(int frames) {
  std::vector<std::vector<double>> in(4, std::vector<double>(frames));
  uint32_t seed = 1;
  for (auto& channel : in)
    for (double& x : channel) {
      seed = seed * 1664525u + 1013904223u;
      x = 0.8 * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
    }
  return in;
}
