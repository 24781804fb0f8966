#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/DspState.h"
#include "engine/FrameLoop.h"
#include "engine/Parameters.h"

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

// The parameters a piece reads once.
inline constexpr int kBlockSettingParams[] = {kPressureL, kSpeedL,    kMewinessL, kPawClawL, kPressureR,
                                              kSpeedR,    kMewinessR, kPawClawR,  kDryWet,   kGRLimitL,
                                              kGRLimitR,  kMidSide,   kMakeupL,   kMakeupR};

// Everything a piece's loop constants and choice of loop come from: parameter values, switches,
// the sample rate and the detector seeds. Compared bit for bit, block after block.
struct BlockSettings {
  double values[14]; // of kBlockSettingParams, in that order
  double sampleRate;
  uint32_t seedL, seedR;
  uint32_t switches;
  uint32_t unused; // no padding: the comparison covers every byte

  // Word by word with no early exit, inline: a library call and its branches cost more than the
  // few words themselves.
  bool operator==(const BlockSettings& o) const {
    constexpr size_t kWords = sizeof(BlockSettings) / sizeof(uint64_t);
    uint64_t a[kWords], b[kWords];
    std::memcpy(a, this, sizeof(a));
    std::memcpy(b, &o, sizeof(b));
    uint64_t differ = 0;
    for (size_t i = 0; i < kWords; ++i)
      differ |= a[i] ^ b[i];
    return differ == 0;
  }
};
static_assert(sizeof(BlockSettings) % sizeof(uint64_t) == 0);
static_assert(sizeof(BlockSettings::values) / sizeof(double) == sizeof(kBlockSettingParams) / sizeof(int));

// How a piece's buffers lie to each other, for the places they were found at; a host keeps its
// buffers from block to block.
struct BufferOverlaps {
  const double* in[4];
  const double* out[2];
  int frames;
  bool sidechain;
  // Field by field against the block's own pointers. A record built to compare with would be
  // written field by field and read back in wider words, which stalls the loads.
  bool Holds(const double* const* inputs, const double* const* outputs, int nFrames,
             bool useSidechain) const {
    return in[0] == inputs[0] && in[1] == inputs[1] && in[2] == inputs[2] && in[3] == inputs[3] &&
           out[0] == outputs[0] && out[1] == outputs[1] && frames == nFrames && sidechain == useSidechain;
  }
  // Results.
  bool inputsUnderOutputs; // a main input shares memory with an output
  bool partly;             // an output shares memory with an input without being the same buffer
};

struct BlockDerivations {
  // The loop's constants and loop for the settings they were made for; made again when any of
  // them differs, and after a reset of the signal-processing state.
  BlockSettings settings{};
  bool settingsValid = false;
  BufferOverlaps overlaps{};
  bool overlapsValid = false;
  FrameConstants constants{};
  unsigned features = 0;

  SideDerivation left{}, right{};
  DbToGain makeupL, makeupR, grLimitL, grLimitR;
  double lowpassRate = 0.0; // the sample rate the low-pass coefficients are for; 0 for none
  FixedLowpass lowpass{};   // coefficients only
};
