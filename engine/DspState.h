#pragma once

#include <cstdint>

// Per-instance signal-processing records. Fields carry over from sample to sample while a
// stream runs; the per-block fields are rewritten at the start of every processed block.
// Owned by the audio thread while a block runs.

// Gain computer of one side. Sets A and B take turns sample by sample.
struct CompressorSide {
  double speedA;
  double speedB;
  double gainA; // linear, 1 = no reduction
  double gainB;
  double slew; // |output| of this side's channel on the previous sample, before the clipper
  // Per block:
  double mewinessBase; // Mewiness / 100
  double pawClawDepth;
  double threshold; // linear
  double releaseRate;
  double fastestRate;
};

struct SoftClipState {
  double held; // what the next call outputs
  bool overPositive;
  bool overNegative;
};

// Biquad in transposed direct form II, one state pair per channel.
struct FixedLowpass {
  double freq; // cut-off as a fraction of the sample rate
  double reso;
  double a0, a1, a2;
  double b1, b2;
  double stateL1, stateL2;
  double stateR1, stateR2;
};

// State-variable high-pass; both detectors run through the one state pair in turn.
struct SidechainHighpass {
  double a1, a2, a3;
  double m0, m1, m2; // output weights: input, band-pass, low-pass
  double ic1eq, ic2eq;
};

// Pseudo-random integers 0..32767 for the detector seeds; one per instance, so instances
// share nothing and each one's sequence is reproducible.
class SeedGenerator {
public:
  uint32_t Next() {
    mState = mState * 214013u + 2531011u;
    return (mState >> 16) & 0x7fffu;
  }

private:
  uint32_t mState = 1;
};
