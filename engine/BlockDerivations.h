#pragma once

#include <limits>

#include "engine/DspState.h"

// What a block derives from parameter values and the sample rate, kept with the values it came
// from: the pow, exp, sin and tan behind it run again only when one of them changes, and give
// the same bits as on every block. Audio thread.

// The per-block quantities of one side's gain computer.
struct SideDerivation {
  double pressure, speed, mewiness, pawClaw, rateScale; // what they came from
  double threshold, releaseRate, fastestRate, mewinessBase, pawClawDepth;
  double invThreshold;
  double steadySine; // the curvature sine while the depth is zero (the curvature is steady)
  bool steady;
  bool valid; // false until first derived
};

// exp(dB * kDbToLog) of the last value asked for.
struct DbToGain {
  double dB = std::numeric_limits<double>::quiet_NaN(); // matches nothing at first
  double gain = 1.0;
};

struct BlockDerivations {
  SideDerivation left{}, right{};
  DbToGain makeupL, makeupR, grLimitL, grLimitR;
  double lowpassRate = 0.0; // the sample rate the low-pass coefficients are for; 0 for none
  FixedLowpass lowpass{};   // coefficients only
};
