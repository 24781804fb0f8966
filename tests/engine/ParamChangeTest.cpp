#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "editor/ControlTags.h"

namespace {

// Clears the pending reset the start-up notices asked for.
void Settle(TestPlugin& plugin) {
  // The order matters: the block consumes the pending DSP reset, OnIdle then delivers the editor
  // work and meters that are waiting, and Forget comes last so that the records start empty.
  testing_support::StereoBlock block(8);
  plugin.Run(block);
  plugin.OnIdle();
  plugin.Forget();
}

double Value(TestPlugin& plugin, int paramIdx) {
  return plugin.GetParam(paramIdx)->Value();
}

} // namespace

TEST(ParamChange, OnlySignalPathSwitchesRequestADspReset) {
  const struct {
    int param;
    double value;
  } changes[] = {{kPressureL, 40}, {kSpeedR, 80},     {kMewinessL, 3},    {kPawClawR, 9},     {kMakeupL, 2},
                 {kGRLimitR, 4},   {kDryWet, 50},     {kExtSidechain, 1}, {kSidechainHP, 90}, {kMidSide, 1},
                 {kReserved16, 1}, {kSideBypassL, 1}, {kSideBypassR, 1},  {kLink, 1},         {kBypass, 1},
                 {kSoftClip, 0},   {kOutput, -3},     {kReserved25, 1}};
  for (auto c : changes) {
    SCOPED_TRACE(c.param);
    // A new instance for each parameter, because a pending reset stays set until a block runs and
    // would leak into the next case.
    TestPlugin plugin;
    Settle(plugin);
    plugin.Change(c.param, c.value);
    const bool resets =
        c.param == kExtSidechain || c.param == kMidSide || c.param == kLink || c.param == kBypass;
    EXPECT_EQ(plugin.DspResetPending(), resets);
  }
}

TEST(ParamChange, FlagsFollowTheirParametersWithExactThresholds) {
  TestPlugin plugin;
  const struct {
    int param;
    double value;
    // A reference, not a copy, so the load after Change reads the flag as the engine has just left
    // it.
    const std::atomic<bool>& flag;
    bool expected;
  } cases[] = {
      {kGRLimitL, 0.0, plugin.mGRLimitOnL, false},
      {kGRLimitL, 0.1, plugin.mGRLimitOnL, true},
      {kGRLimitR, 0.1, plugin.mGRLimitOnR, true},
      {kGRLimitR, 0.0, plugin.mGRLimitOnR, false},
      {kSidechainHP, 30, plugin.mSidechainHPOn, false},
      {kSidechainHP, 31, plugin.mSidechainHPOn, true},
      {kSideBypassL, 1, plugin.mLeftActive, false},
      {kSideBypassL, 0, plugin.mLeftActive, true},
      {kSideBypassR, 1, plugin.mRightActive, false},
      {kExtSidechain, 1, plugin.mExtSidechain, true},
      {kBypass, 1, plugin.mBypassed, true},
      {kSoftClip, 0, plugin.mSoftClipOn, false},
  };
  // The cases share one plugin and run in order: a limit is set to 0.1 and then 0 to show that its
  // flag also clears. For the high-pass, 30 is the minimum and means off, while 31, one step up,
  // means on.
  for (const auto& c : cases) {
    plugin.Change(c.param, c.value);
    EXPECT_EQ(c.flag.load(), c.expected) << c.param << " = " << c.value;
  }
}

TEST(ParamChange, LinkCopiesLeftToRightThenMirrorsBothWays) {
  TestPlugin plugin;
  plugin.Change(kPressureL, 40);
  plugin.Change(kGRLimitL, 3);
  plugin.Change(kSpeedR, 90);
  Settle(plugin);
  // Linking overwrites the right side with the left: the 90 set on kSpeedR gives way to 25, the
  // left side's untouched default. The derived limit flag has to follow the copied value too.
  plugin.Change(kLink, 1);
  EXPECT_EQ(Value(plugin, kPressureR), 40.0);
  EXPECT_EQ(Value(plugin, kSpeedR), 25.0);
  EXPECT_EQ(Value(plugin, kGRLimitR), 3.0);
  EXPECT_TRUE(plugin.mGRLimitOnR);
  EXPECT_TRUE(plugin.DspResetPending());
  EXPECT_EQ(plugin.valueSends, 1);

  plugin.Change(kSpeedR, 70);
  EXPECT_EQ(Value(plugin, kSpeedL), 70.0);
  // The left limit is already 3 from the start, so the detour through 0 is needed to show that the
  // second change is mirrored and its flag set again.
  plugin.Change(kGRLimitR, 0);
  plugin.Change(kGRLimitR, 3);
  EXPECT_EQ(Value(plugin, kGRLimitL), 3.0);
  EXPECT_TRUE(plugin.mGRLimitOnL);

  plugin.Change(kLink, 0);
  // After unlinking, the right side keeps the 40 it was given and no longer follows the left.
  plugin.Change(kPressureL, 10);
  EXPECT_EQ(Value(plugin, kPressureR), 40.0);
  EXPECT_TRUE(plugin.DspResetPending());
}

TEST(ParamChange, EditorSendsFollowTheTable) {
  TestPlugin plugin;
  plugin.Change(kGRLimitL, 2); // unlinked: no value send, but the limit lamp follows
  EXPECT_EQ(plugin.valueSends, 0);
  EXPECT_EQ(plugin.lamps.size(), 10u);
  plugin.Forget();
  // An unlinked pressure change is the reverse of the limit above: it sends the parameter values
  // once but no lamps.
  plugin.Change(kPressureL, 20);
  EXPECT_EQ(plugin.valueSends, 1);
  EXPECT_TRUE(plugin.lamps.empty());
  plugin.Forget();
  plugin.Change(kDryWet, 20);
  plugin.Change(kOutput, 2);
  EXPECT_EQ(plugin.valueSends, 0);
  EXPECT_TRUE(plugin.lamps.empty());
}

TEST(ParamChange, AudioThreadChangesDeferEditorWorkToIdle) {
  TestPlugin plugin;
  plugin.Change(kBypass, 1, iplug::kHostAudio);
  plugin.Change(kPressureL, 30, iplug::kHostAudio);
  // The engine state switches immediately even from the audio thread; just the messages to the
  // editor wait.
  EXPECT_TRUE(plugin.mBypassed);
  EXPECT_TRUE(plugin.lamps.empty());
  EXPECT_EQ(plugin.valueSends, 0);
  plugin.OnIdle();
  ASSERT_EQ(plugin.lamps.size(), 10u);
  for (const auto& [tag, value] : plugin.lamps)
    EXPECT_EQ(value, tag == kTagBypassLED ? 1.0 : 0.0) << tag;
  // This send belongs to the pressure change; the ten lamps above belong to the bypass.
  EXPECT_EQ(plugin.valueSends, 1);
  plugin.Forget();
  plugin.OnIdle();
  EXPECT_TRUE(plugin.lamps.empty()); // carried out once
}

TEST(ParamChange, LampsShowTheEngineState) {
  TestPlugin plugin;
  plugin.Change(kLink, 1);
  plugin.Change(kMidSide, 1);
  plugin.Change(kSideBypassR, 1);
  plugin.Change(kGRLimitL, 5); // linked: both limits
  // Drops what the changes above sent, so that exactly the ten lamps of a single update remain to
  // compare by position.
  plugin.Forget();
  plugin.UpdateIndicators();
  const std::pair<int, double> expected[] = {
      {kTagSoftClipLED, 1},     {kTagClipLED, 0},    {kTagBypassLED, 0},     {kTagLinkLED, 1},
      {kTagExtSidechainLED, 0}, {kTagMidSideLED, 1}, {kTagLeftActiveLED, 1}, {kTagRightActiveLED, 0},
      {kTagGRLimitLEDL, 1},     {kTagGRLimitLEDR, 1}};
  ASSERT_EQ(plugin.lamps.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(plugin.lamps[i], expected[i]) << i;
}

TEST(ParamChange, RecallIntoALinkedInstanceRestoresEveryStoredValue) {
  TestPlugin source;
  source.Change(kPressureL, 11);
  source.Change(kPressureR, 66);
  source.Change(kGRLimitL, 0);
  source.Change(kGRLimitR, 7);
  iplug::IByteChunk chunk;
  source.SerializeParams(chunk);

  TestPlugin target;
  target.Change(kLink, 1);
  ASSERT_EQ(target.UnserializeParams(chunk, 0), 208);
  EXPECT_EQ(Value(target, kPressureL), 11.0);
  EXPECT_EQ(Value(target, kPressureR), 66.0);
  EXPECT_EQ(Value(target, kGRLimitR), 7.0);
  EXPECT_FALSE(target.mLinked);
  EXPECT_FALSE(target.mGRLimitOnL);
  EXPECT_TRUE(target.mGRLimitOnR);

  // A hand-made state with Link on and unequal sides keeps them through the reset notice of the
  // activation after the recall.
  source.GetParam(kLink)->Set(1);
  iplug::IByteChunk linkedChunk;
  source.SerializeParams(linkedChunk);
  ASSERT_EQ(target.UnserializeParams(linkedChunk, 0), 208);
  target.OnParamReset(iplug::kReset);
  EXPECT_TRUE(target.mLinked);
  EXPECT_EQ(Value(target, kPressureR), 66.0);
  EXPECT_EQ(Value(target, kGRLimitL), 0.0);
  EXPECT_TRUE(target.mGRLimitOnR);
}

TEST(ParamChange, SoftClipSwitchClearsClippingWithoutReset) {
  TestPlugin plugin;
  Settle(plugin);
  plugin.mClipping = true;
  plugin.mClipL.held = 0.25;
  plugin.Change(kSoftClip, 0);
  EXPECT_FALSE(plugin.mClipping);
  EXPECT_FALSE(plugin.DspResetPending());
  // The clipper's held sample must survive the switch, in keeping with the absence of a reset;
  // just the clip indication is cleared.
  EXPECT_EQ(plugin.mClipL.held, 0.25);
  EXPECT_EQ(plugin.lamps.size(), 10u);
}

TEST(ParamChange, ResetForStreamFollowsTheRate) {
  TestPlugin plugin;
  plugin.mClipping = true;
  plugin.SetSampleRate(44100);
  plugin.ResetForStream();
  EXPECT_FALSE(plugin.mClipping);
  // The meter window is 5 ms: 44100 * 0.005 = 220.5, cut down to 220 whole samples.
  EXPECT_EQ(plugin.mInputSender.WindowSamples(), 220);
  EXPECT_EQ(plugin.mGRSender.WindowSamples(), 220);
  EXPECT_EQ(plugin.mCompL.gainA, 1.0);
  EXPECT_EQ(plugin.lamps.size(), 10u);
}

TEST(ParamChange, IdleEmptiesTheMeterQueuesInOrder) {
  TestPlugin plugin;
  // 240 samples fill exactly one 5 ms window at 48000 Hz, so each of the three meters has one
  // message waiting.
  testing_support::StereoBlock block(240);
  block.in[0].assign(240, 0.5);
  plugin.Run(block);
  plugin.OnIdle();
  ASSERT_EQ(plugin.meters.size(), 3u);
  EXPECT_EQ(plugin.meters[0].ctrlTag, kTagOutputMeter);
  EXPECT_EQ(plugin.meters[1].ctrlTag, kTagInputMeter);
  EXPECT_EQ(plugin.meters[2].ctrlTag, kTagGRMeter);
  plugin.Forget();
  plugin.OnIdle();
  EXPECT_TRUE(plugin.meters.empty());
}
