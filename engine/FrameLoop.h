#pragma once

#include "engine/DspState.h"
#include "engine/SidePair.h"
#include "iplug/IParam.h"

// The frame loop of one piece of a block, both sides in the lanes of SidePair. The settings
// that hold for a whole block choose one of a set of specialised loops, so that the loop
// itself tests none of them.

// Which specialised loop a block runs.
enum FrameLoopFeature : unsigned {
  kLoopMidSide = 1u << 0,
  kLoopCurveSines = 1u << 1, // a side whose curvature follows its slew: a sine per frame
  kLoopLowpasses = 1u << 2,  // the fixed low-passes run
  kLoopHighpass = 1u << 3,   // the detector high-pass runs
  kLoopSoftClip = 1u << 4,
  kLoopOutputStage = 1u << 5,   // makeup, a gain-reduction limit, a dry share or a side switched off
  kFrameLoopVariants = 1u << 6, // every combination has its loop
};

// What holds for the whole piece.
struct FrameConstants {
  SidePair threshold, invThreshold, releaseRate, fastestRate;
  SidePair seed;       // replaces a near-zero detector sample
  SidePair steadySine; // the curvature sines while neither side's curvature follows the slew
  SidePair grFloor;    // -infinity on a side without the limit
  SidePair makeup;
  SidePair wet, dry;
  SideMask mixesDry; // all lanes when the dry share is above 0
  SideMask active;   // side enabled
  SidePair pawClawDepth, mewinessBase;
  double minGain;
  double lowpassA0, lowpassA1, lowpassA2, lowpassB1, lowpassB2;
  double sampleRate;
  // Read on every frame.
  const iplug::IParam* highpassHz;
  const iplug::IParam* outputDb;
};

// What carries from frame to frame, in lanes; unpacked from and back into the engine's records
// around the loop. Each part is small enough for the compiler to keep in registers.
struct DetectorCarry {
  SidePair lowpassState1, lowpassState2;
  double highpassIc1, highpassIc2;
  // The last high-pass frequency read per frame and the coefficients for it.
  double lastHighpassHz, lastHighpassRate;
  double highpassA1, highpassA2, highpassA3;
};

struct OutputCarry {
  SidePair slew;
  SidePair clipHeld;
  SideMask overPositive, overNegative;
  SidePair lowpassState1, lowpassState2;
  double lastOutputDb, lastOutputGain; // the last output level read per frame, and its gain
};

struct FrameState {
  SidePair speedA, speedB, gainA, gainB;
  bool alternate;
  DetectorCarry detector;
  OutputCarry output;
};

struct FrameBuffers {
  const double* in[2];       // main pair
  const double* detector[2]; // what the detectors hear: the main or the sidechain pair
  double* out[2];
  double* grMeter[2];
};

using FrameLoop = void (*)(const FrameConstants&, FrameState&, const FrameBuffers&, int nFrames);

// The loop for a set of FrameLoopFeature bits.
FrameLoop FrameLoopFor(unsigned features);
