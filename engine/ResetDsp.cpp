#include "engine/Brindlewick.h"

#include <cmath>
#include <iterator>

namespace {

void ResetSide(SoftClipState& clip, CompressorSide& side) {
  clip.held = 0.0;
  clip.overPositive = clip.overNegative = false;
  side.speedA = side.speedB = 10000.0;
  side.gainA = side.gainB = 1.0;
  side.slew = 0.0;
}

// r * 0xFFFFFFFF modulo 2^32 is 2^32 - r for r >= 1, so the draw repeats only for r == 0.
uint32_t DrawSeed(SeedGenerator& generator) {
  uint32_t seed = 1;
  do {
    uint32_t r = generator.Next();
    seed = r * 4294967295u;
  } while (seed < 16386u);
  return seed;
}

} // namespace

void Brindlewick::ResetDsp() {
  ResetSide(mClipL, mCompL);
  ResetSide(mClipR, mCompR);
  mAlternate = false;
  mDetectorLowpass = FixedLowpass{};
  mOutputLowpass = FixedLowpass{};
  mDenormSeedL = DrawSeed(mSeedGenerator);
  mDenormSeedR = DrawSeed(mSeedGenerator);
  mSidechainHighpass.ic1eq = 0.0;
  mSidechainHighpass.ic2eq = 0.0;
  mDerived.settingsValid = false; // the seeds and the low-passes' coefficients are new
}

// v * 0 is zero for every finite v and NaN otherwise: sums tell them all, with no branch per
// value. Four sums side by side, so that the check is no long chain of dependent additions.
bool Brindlewick::DspStateIsFinite() const {
  const double values[] = {mCompL.speedA,
                           mCompL.speedB,
                           mCompL.gainA,
                           mCompL.gainB,
                           mCompL.slew,
                           mCompR.speedA,
                           mCompR.speedB,
                           mCompR.gainA,
                           mCompR.gainB,
                           mCompR.slew,
                           mClipL.held,
                           mClipR.held,
                           mDetectorLowpass.stateL1,
                           mDetectorLowpass.stateL2,
                           mDetectorLowpass.stateR1,
                           mDetectorLowpass.stateR2,
                           mOutputLowpass.stateL1,
                           mOutputLowpass.stateL2,
                           mOutputLowpass.stateR1,
                           mOutputLowpass.stateR2,
                           mSidechainHighpass.ic1eq,
                           mSidechainHighpass.ic2eq,
                           0.0,
                           0.0};
  static_assert(std::size(values) % 4 == 0);
  double zero[4] = {};
  for (size_t i = 0; i < std::size(values); i += 4)
    for (size_t k = 0; k < 4; ++k)
      zero[k] += values[i + k] * 0.0;
  return (zero[0] + zero[1]) + (zero[2] + zero[3]) == 0.0;
}
