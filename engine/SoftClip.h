#pragma once

#include "engine/DspState.h"

// Soft clipper of one output channel. Replaces the sample by the clipper's output, which is
// the previous call's processed sample (one sample of delay), and reports whether this call
// clipped.
inline bool SoftClip(double& sample, SoftClipState& state) {
  constexpr double c1 = 0.7390851, c2 = 0.2609148, c3 = 0.7058208, c4 = 0.2491717;
  constexpr double kClipLevel = 0.9549925859;

  double x = sample;
  if (x > 4.0)
    x = 4.0;
  if (x < -4.0)
    x = -4.0;
  if (state.overPositive)
    state.held = state.held > x ? c3 + x * c2 : c4 + state.held * c1;
  state.overPositive = x > kClipLevel;
  if (state.overPositive)
    x = c3 + state.held * c2;
  if (state.overNegative)
    state.held = x > state.held ? -c3 + x * c2 : -c4 + state.held * c1;
  state.overNegative = x < -kClipLevel;
  if (state.overNegative)
    x = -c3 + state.held * c2;
  sample = state.held;
  state.held = x;
  return state.overPositive || state.overNegative;
}
