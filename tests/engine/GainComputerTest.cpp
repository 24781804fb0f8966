/*
 * Checks the compressor's gain computation, the soft clipper and the DSP reset against values
 * worked out by hand, mostly to the last bit. Direct tests build a CompressorSide in its reset
 * state and call ComputeGain, whose boolean picks the speed and gain pair to update: true for set
 * A, false for set B. Other tests go through a TestPlugin, whose constructor has already run a
 * stream reset, and then read the engine's fields.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/GainComputer.h"
#include "engine/SoftClip.h"

namespace {

// Value-initialisation leaves slew at 0, so with the default arguments the curvature is simply
// sin(1). The rates 2 and 30 reappear as literals in the expected speeds below; change them
// together.
CompressorSide ResetSide(double threshold, double mewinessBase = 1.0, double pawClawDepth = 0.0) {
  CompressorSide s{};
  s.speedA = s.speedB = 10000;
  s.gainA = s.gainB = 1;
  s.threshold = threshold;
  s.releaseRate = 2.0;
  s.fastestRate = 30.0;
  s.mewinessBase = mewinessBase;
  s.pawClawDepth = pawClawDepth;
  return s;
}

} // namespace

// The input is compared by magnitude and strictly: at exactly 0.5 or -0.5 the gain still releases
// towards 1 instead of attacking.
TEST(ComputeGain, ReleaseBranchOnSilenceAndAtExactlyTheThreshold) {
  for (double x : {0.0, 0.5, -0.5}) {
    SCOPED_TRACE(x);
    CompressorSide side = ResetSide(0.5);
    side.gainB = 0.8;
    // Release weights the old gain by the speed squared, here 10^8, so 0.8 creeps up to about
    // 0.800000002.
    const double g = ((10000.0 * 10000.0 - 1.0) * 0.8 + 1.0) / (10000.0 * 10000.0);
    const double w = std::sin(1.0);
    // The result blends the squared gain, weighted by the sine, with the plain gain. Since the
    // comparison is exact, the terms must be evaluated in the same order as in the engine.
    EXPECT_EQ(ComputeGain(x, side, false), g * g * w + g * (1.0 - w));
    EXPECT_EQ(side.gainB, g);
    // The speed moves by a tiny step as well: for x = 0 it is (30 + 99990000) / 10000 = 9999.003.
    // The gain above still used the old speed of 10000.
    EXPECT_EQ(side.speedB, ((std::fabs(x) * 2.0 + 30.0) + 9999.0 * 10000.0) / 10000.0);
    EXPECT_EQ(side.speedA, 10000.0); // set A untouched
    EXPECT_EQ(side.gainA, 1.0);
  }
}

TEST(ComputeGain, AttackTargetsNeverGoBelowTheThreshold) {
  CompressorSide side = ResetSide(0.5);
  // |x| = 2: threshold / |x| = 0.25, below the threshold, so the target is 0.5.
  const double g = (99.0 * 1.0 + 0.5) / 100.0;
  // Attack weights by the square root of the speed, sqrt(10000) = 100, so one sample takes the
  // gain from 1 to 0.995, far faster than release would.
  const double w = std::sin(1.0);
  EXPECT_EQ(ComputeGain(-2.0, side, true), g * g * w + g * (1.0 - w));
  EXPECT_EQ(side.gainA, g);
  EXPECT_EQ(side.speedA, ((2.0 * 2.0 + 30.0) + 9999.0 * 10000.0) / 10000.0);
  EXPECT_EQ(side.gainB, 1.0);
}

TEST(ComputeGain, NegativeCurvatureUsesTheSquareRoot) {
  // Mewiness 0, PawClaw 100: depth -0.809, so a slew of 1 makes the sine negative.
  CompressorSide side = ResetSide(0.1, 0.0, -0.5 * 1.618033988749895);
  // The target 0.1 / 0.2 = 0.5 equals the starting gain, so g stays near 0.5. The sine is about
  // -0.724, and blending sqrt(0.5) = 0.707 with 0.5 gives roughly 0.65, between the two bounds
  // checked below.
  side.slew = 1.0;
  side.gainB = 0.5;
  side.speedB = 3.0;
  const double result = ComputeGain(0.2, side, false);
  const double g = side.gainB;
  EXPECT_GT(result, g);
  EXPECT_LT(result, std::sqrt(g));
  const double m = std::sin(-0.5 * 1.618033988749895);
  EXPECT_EQ(result, std::sqrt(g) * std::fabs(m) + g * (1.0 - std::fabs(m)));
}

TEST(ComputeGain, FirstTwoSamplesAfterResetUseSetBThenA) {
  TestPlugin plugin;
  // Full pressure makes an input of 0.9 move the gain; without that the set in use could not be
  // told from the idle one.
  plugin.Change(kPressureL, 100);
  testing_support::StereoBlock block(1);
  block.in[0][0] = 0.9;
  plugin.Run(block);
  EXPECT_NE(plugin.mCompL.gainB, 1.0);
  EXPECT_EQ(plugin.mCompL.gainA, 1.0);
  EXPECT_EQ(plugin.mCompL.speedA, 10000.0);
  EXPECT_TRUE(plugin.mAlternate);
  plugin.Run(block);
  EXPECT_NE(plugin.mCompL.gainA, 1.0);
  EXPECT_FALSE(plugin.mAlternate);
}

// The clipper returns the sample it held and keeps the new one, so the first output is the
// starting 0 and each later one is the input of the call before.
TEST(SoftClip, SteadyHalfIsDelayedByOneSample) {
  SoftClipState state{};
  double s = 0.5;
  EXPECT_FALSE(SoftClip(s, state));
  EXPECT_EQ(s, 0.0);
  for (int i = 0; i < 3; ++i) {
    s = 0.5;
    EXPECT_FALSE(SoftClip(s, state));
    EXPECT_EQ(s, 0.5);
  }
}

TEST(SoftClip, LoudInputIsLimitedAndAdjustsTheNextCall) {
  SoftClipState state{0.3, false, false};
  double s = 10.0;
  EXPECT_TRUE(SoftClip(s, state));
  EXPECT_EQ(s, 0.3);
  EXPECT_TRUE(state.overPositive);
  // With 0.3 held on entry, the new held value is 0.7058208 + 0.0782744 = 0.7840952, while the
  // call itself still puts out the old 0.3.
  EXPECT_EQ(state.held, 0.7058208 + 0.3 * 0.2609148);
  const double held = state.held;
  s = 0.0;
  EXPECT_FALSE(SoftClip(s, state)); // step 2 first: held > x, so held = c3 + x * c2
  EXPECT_EQ(s, 0.7058208 + 0.0 * 0.2609148);
  EXPECT_NE(s, held);

  SoftClipState negative{};
  s = -10.0;
  EXPECT_TRUE(SoftClip(s, negative));
  EXPECT_TRUE(negative.overNegative);
}

// The limit itself counts as unclipped for both signs, and the second call must hand back the held
// sample without any correction.
TEST(SoftClip, TheExactBoundaryIsNotClipped) {
  for (double x : {0.9549925859, -0.9549925859}) {
    SoftClipState state{};
    double s = x;
    EXPECT_FALSE(SoftClip(s, state)) << x;
    s = x;
    SoftClip(s, state);
    EXPECT_EQ(s, x);
  }
}

TEST(ResetDsp, RestoresStartingValuesAndDrawsHighSeeds) {
  TestPlugin plugin;
  plugin.mCompL.gainA = 0.2;
  plugin.mCompR.slew = 3;
  plugin.mClipR = {1.0, true, true};
  plugin.mAlternate = true;
  plugin.mOutputLowpass.stateR2 = 4;
  plugin.mSidechainHighpass = {1, 2, 3, 4, 5, 6, 7, 8};
  plugin.mCompL.threshold = 0.3;
  plugin.ResetDsp();
  for (const CompressorSide* s : {&plugin.mCompL, &plugin.mCompR}) {
    EXPECT_EQ(s->speedA, 10000.0);
    EXPECT_EQ(s->speedB, 10000.0);
    EXPECT_EQ(s->gainA, 1.0);
    EXPECT_EQ(s->gainB, 1.0);
    EXPECT_EQ(s->slew, 0.0);
  }
  EXPECT_EQ(plugin.mCompL.threshold, 0.3); // per-block fields keep their values
  EXPECT_EQ(plugin.mClipR.held, 0.0);
  EXPECT_FALSE(plugin.mClipR.overPositive || plugin.mClipR.overNegative || plugin.mAlternate);
  EXPECT_EQ(plugin.mOutputLowpass.stateR2, 0.0);
  EXPECT_EQ(plugin.mSidechainHighpass.ic1eq, 0.0);
  EXPECT_EQ(plugin.mSidechainHighpass.ic2eq, 0.0);
  EXPECT_EQ(plugin.mSidechainHighpass.a1, 1.0); // coefficients stay
  // Seeds are drawn afresh at each reset, so a single pass would prove little. The lower bound is
  // 2^32 - 32767 = 4294934529.
  for (int i = 0; i < 50; ++i) {
    plugin.ResetDsp();
    EXPECT_GE(plugin.mDenormSeedL, 4294967296u - 32767u);
    EXPECT_GE(plugin.mDenormSeedR, 4294967296u - 32767u);
  }
}

TEST(ResetDsp, InstancesDrawTheSameSeedsIndependently) {
  TestPlugin a, b;
  a.ResetDsp();
  a.ResetDsp();
  // Built after a has drawn twice more, so a generator shared between instances would have moved
  // on by now and c's seeds would differ from a's.
  TestPlugin c;
  c.ResetDsp();
  c.ResetDsp();
  EXPECT_EQ(a.mDenormSeedL, c.mDenormSeedL);
  EXPECT_EQ(a.mDenormSeedR, c.mDenormSeedR);
  EXPECT_NE(a.mDenormSeedL, b.mDenormSeedL); // b drew fewer times: its generator is its own
}
