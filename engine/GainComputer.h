#pragma once

#include <cmath>

#include "engine/DspState.h"
#include "engine/SidePair.h"

// Gain for one detector sample x, given the curvature sine m, from one set of the side's
// speed and gain (updated in place). V is a double for one side or a SidePair for both.
template <typename V>
inline V NextGain(V x, V& speed, V& gain, V threshold, V releaseRate, V fastestRate, V m) {
  const V w = Abs(m);
  const V ax = Abs(x);
  const V s = speed;
  const V g = gain;

  // Release unless a side is over the threshold; the attack's square root and division run
  // only then, and each side takes the branch its own comparison chose.
  const auto attack = Greater(ax, threshold);
  const V squared = s * s;
  V numerator = (squared - 1.0) * g + 1.0;
  V denominator = squared;
  if (AnyLane(attack)) {
    const V targetGain = threshold / ax;
    const V attackRoot = Sqrt(Abs(s));
    // The attack target never goes below the threshold level itself.
    const V t = MaxOr(threshold, targetGain);
    numerator = Select(attack, (attackRoot - 1.0) * g + t, numerator);
    denominator = Select(attack, attackRoot, denominator);
  }
  const V next = numerator / denominator;
  gain = next;

  const V nextSpeed = (ax * releaseRate + fastestRate) + (s - 1.0) * s;
  speed = nextSpeed / s;

  V curve = next * next;
  const auto negative = Less(m, V(0.0)); // a NaN counts as positive
  if (AnyLane(negative))
    curve = Select(negative, Sqrt(next), curve);
  return curve * w + next * (1.0 - w);
}

// Gain of one side for one detector sample, given the curvature sine m. Set A is used while
// `alternate` is true, set B otherwise.
inline double ComputeGainWithCurve(double x, CompressorSide& side, bool alternate, double m) {
  return NextGain(x, alternate ? side.speedA : side.speedB, alternate ? side.gainA : side.gainB,
                  side.threshold, side.releaseRate, side.fastestRate, m);
}

// The curvature sine for the side's current slew.
inline double CurveSine(const CompressorSide& side) {
  return std::sin(side.pawClawDepth * side.slew + side.mewinessBase);
}

inline double ComputeGain(double x, CompressorSide& side, bool alternate) {
  return ComputeGainWithCurve(x, side, alternate, CurveSine(side));
}
