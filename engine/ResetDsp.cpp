#include "engine/Brindlewick.h"

#include <cmath>
#include <initializer_list>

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

bool Brindlewick::DspStateIsFinite() const {
  auto finite = [](std::initializer_list<double> values) {
    for (double v : values)
      if (!std::isfinite(v))
        return false;
    return true;
  };
  auto sideFinite = [&](const CompressorSide& s) {
    return finite({s.speedA, s.speedB, s.gainA, s.gainB, s.slew});
  };
  auto lowpassFinite = [&](const FixedLowpass& f) {
    return finite({f.stateL1, f.stateL2, f.stateR1, f.stateR2});
  };
  return sideFinite(mCompL) && sideFinite(mCompR) && finite({mClipL.held, mClipR.held}) &&
         lowpassFinite(mDetectorLowpass) && lowpassFinite(mOutputLowpass) &&
         finite({mSidechainHighpass.ic1eq, mSidechainHighpass.ic2eq});
}
