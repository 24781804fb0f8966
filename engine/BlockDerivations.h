#pragma once

#include <cstring>
#include <limits>

#include "engine/DspState.h"
#include "engine/FrameLoop.h"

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

// Everything a piece's loop constants and choice of loop come from: parameter values, switches,
// the sample rate and the detector seeds. Compared bit for bit, block after block.
struct BlockSettings {
  double values[14];
  double sampleRate;
  uint32_t seedL, seedR;
  uint32_t switches;
  uint32_t unused; // no padding: the comparison covers every byte

  bool operator==(const BlockSettings& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};

struct BlockDerivations {
  // The loop's constants and loop for the settings they were made for; made again when any of
  // them differs, and after a reset of the signal-processing state.
  BlockSettings settings{};
  bool settingsValid = false;
  FrameConstants constants{};
  unsigned features = 0;

  SideDerivation left{}, right{};
  DbToGain makeupL, makeupR, grLimitL, grLimitR;
  double lowpassRate = 0.0; // the sample rate the low-pass coefficients are for; 0 for none
  FixedLowpass lowpass{};   // coefficients only
};
