/*
 * Makes repeatable sine and noise signals, and a block whose channel pointers refer to its own
 * zeroed vectors.
 */
#include "support/Signals.h"

#include <cmath>
#include <numbers>

namespace testing_support {

std::vector<double> Sine(int frames, double frequencyHz, double sampleRate, double amplitude, double phase) {
  std::vector<double> s(frames);
  for (int i = 0; i < frames; ++i)
    s[i] = amplitude * std::sin(phase + 2.0 * std::numbers::pi * frequencyHz * i / sampleRate);
  return s;
}

std::vector<double> Noise(int frames, double amplitude, uint32_t seed) {
  std::vector<double> s(frames);
  for (int i = 0; i < frames; ++i) {
    // Stepped before use, with unsigned wrap-around, so the same seed gives the same noise
    // everywhere.
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 up to 1.
    s[i] = amplitude * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
  }
  return s;
}

StereoBlock::StereoBlock(int frameCount) : frames(frameCount) {
  for (int c = 0; c < 4; ++c) {
    in[c].assign(frameCount, 0.0);
    inputs[c] = in[c].data();
  }
  for (int c = 0; c < 2; ++c) {
    out[c].assign(frameCount, 0.0);
    outputs[c] = out[c].data();
  }
}

} // namespace testing_support
