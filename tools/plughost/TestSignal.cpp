/*
 * Computes a two-tone stereo test signal directly from the frame index, with no state carried
 * between frames.
 */
#include "TestSignal.h"

#include <algorithm>
#include <cmath>

namespace plughost {

AudioData MakeTestSignal(double seconds, double sampleRate) {
  constexpr double kPi = 3.14159265358979323846;
  const double quiet = std::pow(10.0, -30.0 / 20.0), loud = std::pow(10.0, -3.0 / 20.0);
  const size_t frames = seconds > 0.0 && sampleRate > 0.0 ? static_cast<size_t>(seconds * sampleRate) : 0;
  // At least one frame, because the loop divides by this. At 48000 Hz it is 24000: frames 0 to
  // 23999 are quiet, the next 24000 loud.
  const size_t stepFrames = std::max<size_t>(1, static_cast<size_t>(0.5 * sampleRate));
  AudioData data;
  data.sampleRate = sampleRate;
  data.channels.assign(2, std::vector<double>(frames));
  for (size_t i = 0; i < frames; ++i) {
    const double level = (i / stepFrames) % 2 ? loud : quiet;
    const double t = static_cast<double>(i) / sampleRate;
    data.channels[0][i] = level * std::sin(2.0 * kPi * 220.0 * t);
    data.channels[1][i] = level * std::sin(2.0 * kPi * 330.0 * t);
  }
  return data;
}

} // namespace plughost
