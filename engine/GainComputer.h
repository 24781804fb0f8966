#pragma once

#include <cmath>

#include "engine/DspState.h"

// Gain of one side for one detector sample, given the curvature sine m. Set A is used while
// `alternate` is true, set B otherwise.
inline double ComputeGainWithCurve(double x, CompressorSide& side, bool alternate, double m) {
  const bool positive = !(m < 0.0); // a NaN counts as positive
  const double w = std::fabs(m);
  const double ax = std::fabs(x);
  double& speed = alternate ? side.speedA : side.speedB;
  double& gain = alternate ? side.gainA : side.gainB;
  const double s = speed;
  const double g = gain;

  double next;
  if (ax > side.threshold) {
    const double targetGain = side.threshold / ax;
    const double attackRoot = std::sqrt(std::fabs(s));
    // The attack target never goes below the threshold level itself.
    const double t = side.threshold > targetGain ? side.threshold : targetGain;
    next = ((attackRoot - 1.0) * g + t) / attackRoot;
  } else {
    next = ((s * s - 1.0) * g + 1.0) / (s * s);
  }
  gain = next;

  const double nextSpeed = (ax * side.releaseRate + side.fastestRate) + (s - 1.0) * s;
  speed = nextSpeed / s;

  const double curve = positive ? next * next : std::sqrt(next);
  return curve * w + next * (1.0 - w);
}

// The curvature sine for the side's current slew.
inline double CurveSine(const CompressorSide& side) {
  return std::sin(side.pawClawDepth * side.slew + side.mewinessBase);
}

inline double ComputeGain(double x, CompressorSide& side, bool alternate) {
  return ComputeGainWithCurve(x, side, alternate, CurveSine(side));
}
