#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testing_support {

// Deterministic test signals.
std::vector<double> Sine(int frames, double frequencyHz, double sampleRate, double amplitude,
                         double phase = 0.0);
std::vector<double> Noise(int frames, double amplitude, uint32_t seed);

// Four input channels and two output channels of one block, as the engine takes them.
struct StereoBlock {
  explicit StereoBlock(int frames);
  std::array<std::vector<double>, 4> in;
  std::array<std::vector<double>, 2> out;
  double* inputs[4];
  double* outputs[2];
  int frames;
};

} // namespace testing_support
