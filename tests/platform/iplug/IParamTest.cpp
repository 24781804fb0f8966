/*
 * Checks how IParam handles values: limiting them to the range, mapping them to and from 0..1, and
 * turning them into text and back. Ranged parameters and on/off switches are tested side by side
 * because they differ in rounding and in the texts they accept. Each test sets up its own
 * parameters, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "iplug/IParam.h"

using iplug::IParam;

TEST(IParam, SteppedValuesRoundHalfAwayFromZeroThenClamp) {
  IParam p;
  p.InitBool("Switch", false);
  // 0.5 rounds up to 1; -3.0 and 7.0 are whole already and are then clamped to 0 and 1.
  const struct { double in, out; } cases[] = {{0.4, 0.0}, {0.5, 1.0}, {0.7, 1.0}, {-3.0, 0.0}, {7.0, 1.0}};
  for (auto c : cases)
    EXPECT_EQ(p.Constrain(c.in), c.out) << c.in;
}

TEST(IParam, ContinuousValuesAreClampedButNotSnapped) {
  IParam p;
  p.InitDouble("Speed", 25, 0, 100, 1);
  // 25.5 lies between two steps of 1 and must still come back unchanged.
  EXPECT_EQ(p.Constrain(25.5), 25.5);
  EXPECT_EQ(p.Constrain(-1), 0.0);
  EXPECT_EQ(p.Constrain(101), 100.0);
}

TEST(IParam, NormalisedRoundTripsPerShape) {
  IParam linear, exponential, onOff;
  linear.InitDouble("Output", 0, -12, 12, 0.1);
  exponential.InitDouble("Highpass", 30, 30, 666, 1, "Hz", 0, "", IParam::ShapeExp());
  onOff.InitBool("Switch", false);
  // The exponential shape goes through rounded arithmetic, so the round trip is held to a
  // tolerance rather than to equality.
  for (double n : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
    EXPECT_NEAR(linear.ToNormalized(linear.FromNormalized(n)), n, 1e-12) << n;
    EXPECT_NEAR(exponential.ToNormalized(exponential.FromNormalized(n)), n, 1e-12) << n;
  }
  EXPECT_EQ(onOff.FromNormalized(0.49), 0.0);
  EXPECT_EQ(onOff.FromNormalized(0.5), 1.0);
  // Values outside -12..12 map to the nearest end instead of leaving 0..1.
  EXPECT_EQ(linear.ToNormalized(99), 1.0);
  EXPECT_EQ(linear.ToNormalized(-99), 0.0);
}

TEST(IParam, ExponentialShapeHitsItsEndsExactly) {
  IParam p;
  p.InitDouble("Highpass", 30, 30, 666, 1, "Hz", 0, "", IParam::ShapeExp());
  // The ends are compared exactly, so rounding in the curve must not move them.
  EXPECT_EQ(p.FromNormalized(0.0), 30.0);
  EXPECT_EQ(p.FromNormalized(1.0), 666.0);
  // Equal steps multiply the value by equal factors. Halfway is the square root of 30 * 666, about
  // 141.35; a quarter is 30 * 22.2^0.25, about 65.1.
  EXPECT_NEAR(p.FromNormalized(0.5), 141.35, 0.01);
  EXPECT_NEAR(p.FromNormalized(0.25), 65.1, 0.1);
  EXPECT_NEAR(p.FromNormalized(0.75), 307.0, 0.5);
  EXPECT_EQ(p.ToNormalized(30.0), 0.0);
}

TEST(IParam, NonFiniteValuesAreRefused) {
  IParam p;
  p.InitDouble("Output", 3, -12, 12, 0.1);
  // The default of 3 must survive all three calls.
  p.Set(NAN);
  p.Set(INFINITY);
  p.SetNormalized(NAN);
  EXPECT_EQ(p.Value(), 3.0);
}

TEST(IParam, DisplayTexts) {
  IParam whole, tenths, onOff;
  whole.InitDouble("Speed", 25, 0, 100, 1);
  tenths.InitDouble("Output", 0, -12, 12, 0.1);
  onOff.InitBool("Switch", true);
  // Decimals follow the step: 1 shows none, 0.1 shows one.
  EXPECT_EQ(whole.GetDisplayPrecision(), 0);
  EXPECT_EQ(tenths.GetDisplayPrecision(), 1);
  const struct {
    const IParam& p;
    double v;
    const char* text;
  } cases[] = {{whole, 25, "25"},     {whole, 0, "0"},         {whole, 24.5, "25"},
               {whole, -0.4, "0"},    {tenths, 3, "3.0"},      {tenths, 12, "12.0"},
               {tenths, -0.0, "0.0"}, {tenths, -0.04, "-0.0"}, {tenths, -11.96, "-12.0"},
               {onOff, 0, "off"},     {onOff, 1, "on"}};
  // 24.5 rounds away from zero to "25". The whole-number text drops the sign of -0.4, but the
  // tenths keep it for -0.04, and an exact -0.0 shows none.
  for (const auto& c : cases)
    EXPECT_EQ(c.p.GetDisplayText(c.v), c.text) << c.v;
}

TEST(IParam, TextToValue) {
  IParam tenths, onOff;
  tenths.InitDouble("Output", 0, -12, 12, 0.1);
  onOff.InitBool("Switch", false);
  double v = 0;
  EXPECT_TRUE(tenths.TryStringToValue("-3.5", v));
  EXPECT_EQ(v, -3.5);
  // A number beyond the range still parses: 40 succeeds and yields the maximum, 12.
  EXPECT_TRUE(tenths.TryStringToValue("40", v));
  EXPECT_EQ(v, 12.0);
  EXPECT_FALSE(tenths.TryStringToValue("loud", v));
  EXPECT_EQ(onOff.StringToValue("on"), 1.0);
  EXPECT_EQ(onOff.StringToValue("off"), 0.0);
  EXPECT_EQ(onOff.StringToValue("1"), 0.0); // on/off parameters take only their texts
}
