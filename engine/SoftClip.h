#pragma once

#include "engine/DspState.h"
#include "engine/SidePair.h"

// Soft clipper of one output channel (V a double, M a bool) or of both (SidePair, SideMask).
// Replaces the sample by the clipper's output, which is the previous call's processed sample
// (one sample of delay).
template <typename V, typename M>
inline void SoftClipLanes(V& sample, V& held, M& overPositive, M& overNegative) {
  constexpr double c1 = 0.7390851, c2 = 0.2609148, c3 = 0.7058208, c4 = 0.2491717;
  constexpr double kClipLevel = 0.9549925859;

  V x = sample;
  // Nothing to shape while neither the held sample nor this one is over the level: the common
  // case, which the full path below would also reduce to the delay.
  if (!AnyLane(overPositive | overNegative | Greater(Abs(x), V(kClipLevel)))) {
    sample = held;
    held = x;
    return;
  }
  // Compare and select, not MINPD/MAXPD: with denormals treated as zero those would flush a
  // denormal sample that the comparison lets through.
  x = Select(Greater(x, V(4.0)), V(4.0), x);
  x = Select(Less(x, V(-4.0)), V(-4.0), x);
  held = Select(overPositive, Select(Greater(held, x), c3 + x * c2, c4 + held * c1), held);
  overPositive = Greater(x, V(kClipLevel));
  x = Select(overPositive, c3 + held * c2, x);
  held = Select(overNegative, Select(Greater(x, held), -c3 + x * c2, -c4 + held * c1), held);
  overNegative = Less(x, V(-kClipLevel));
  x = Select(overNegative, -c3 + held * c2, x);
  sample = held;
  held = x;
}

// One channel; reports whether this call clipped.
inline bool SoftClip(double& sample, SoftClipState& state) {
  SoftClipLanes(sample, state.held, state.overPositive, state.overNegative);
  return state.overPositive || state.overNegative;
}
